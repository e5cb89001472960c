#include "playlist/ui/playlistwindow.h"

#include "menus/menutree.h"
#include "menus/ui/menubuilder.h"
#include "platform/units.h"
#include "playlist/listedits.h"
#include "playlist/playlistlayout.h"
#include "playlist/playlistmodel.h"
#include "playlist/ui/displaylist.h"
#include "skin/ui/windowdrag.h"

#include <QCloseEvent>
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>

namespace zirbel {
namespace {

// Where the window first opens, in twips.
constexpr int kDesignLeftTwips = 4065;
constexpr int kDesignTopTwips = 630;
constexpr int kDesignWidthTwips = 3855;
constexpr int kDesignHeightTwips = 4875;

const QString kContactLine = QStringLiteral(" Zirbel 开发组  zirbel@users.noreply.invalid");

using platform::twipsToPixels;

bool shiftAlone(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & ~Qt::KeypadModifier) == Qt::ShiftModifier;
}

bool ctrlAlone(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

} // namespace

PlaylistWindow::PlaylistWindow(playlist::PlaylistModel &playlist, QWidget *parent)
    // Sizeable, with a close box but neither minimise nor maximise box; Qt::Tool keeps it
    // off the taskbar.
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_playlist(playlist)
{
    setObjectName(QStringLiteral("playlistWindow"));
    setWindowTitle(QStringLiteral("Zirbel_MusicList"));
    setAcceptDrops(true);
    // Every control inherits 9-point SimSun; the popup menu is a window of its own and
    // keeps the desktop's menu font.
    setFont(QFont(QStringLiteral("SimSun"), 9));
    move(twipsToPixels(kDesignLeftTwips), twipsToPixels(kDesignTopTwips));
    resize(twipsToPixels(kDesignWidthTwips), twipsToPixels(kDesignHeightTwips));

    displayList = new playlist::DisplayList(this);
    displayList->setObjectName(QStringLiteral("displayList"));
    QPalette listPalette = displayList->palette();
    listPalette.setColor(QPalette::Base, QColor(128, 64, 64));
    listPalette.setColor(QPalette::Text, QColor(255, 255, 0));
    displayList->setPalette(listPalette);

    statusStrip = new QLabel(this);
    statusStrip->setObjectName(QStringLiteral("statusStrip"));
    // One line from the top-left corner; a path is shown as it is, never as markup.
    statusStrip->setTextFormat(Qt::PlainText);
    statusStrip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Character keys typed on the strip go to the player's key handler.
    statusStrip->setFocusPolicy(Qt::StrongFocus);
    statusStrip->installEventFilter(this);

    popupMenu = new QMenu(QStringLiteral("MusicList"), this);
    popupMenu->setObjectName(QStringLiteral("playlistMenu"));
    // Its X window role names the popup for window-system tools, as the windows' do.
    popupMenu->setWindowRole(popupMenu->objectName());
    menus::buildMenu(popupMenu, menus::musicListMenu());

    m_drag = new WindowDrag(*this);
    connect(displayList, &playlist::DisplayList::mousePressed, this,
            &PlaylistWindow::listMouseDown);
    connect(displayList, &playlist::DisplayList::mouseReleased, this, &PlaylistWindow::listMouseUp);
    connect(displayList, &playlist::DisplayList::hoverMoved, this,
            [this](int i) { hoverIndex = i; });
    connect(displayList, &playlist::DisplayList::entryDoubleClicked, this, [this] {
        rememberedPath = m_playlist.path(caret());
        emit playRequested(caret());
    });
    connect(displayList, &playlist::DisplayList::dropped, this,
            [this](QDropEvent *event) { emit droppedOnList(event, hoverIndex); });
    followModel();
    layoutControls();
}

PlaylistWindow::~PlaylistWindow() = default;

// The list shows the model's display list: rebuilt whole, entries rewritten, removed or
// moved one at a time.
void PlaylistWindow::followModel()
{
    playlist::PlaylistModel *model = &m_playlist;
    const auto fill = [this, model] {
        displayList->clear();
        displayList->addItems(model->display());
    };
    fill();
    connect(model, &playlist::PlaylistModel::displayRebuilt, displayList, fill);
    connect(model, &playlist::PlaylistModel::displayEntriesChanged, displayList,
            [this, model](int first, int last) {
                for (int k = first; k <= last && k < displayList->count(); ++k)
                    displayList->item(k)->setText(model->display().value(k));
            });
    connect(model, &playlist::PlaylistModel::displayEntryRemoved, displayList,
            [this](int i) { delete displayList->takeItem(i); });
    connect(model, &playlist::PlaylistModel::displayEntryMoved, displayList,
            [this](int from, int to) {
                QListWidgetItem *moved = displayList->takeItem(from);
                displayList->insertItem(to, moved);
            });
}

int PlaylistWindow::caret() const
{
    return std::max(displayList->currentRow(), 0);
}

std::vector<bool> PlaylistWindow::selectionStates() const
{
    std::vector<bool> states(size_t(displayList->count()), false);
    const QModelIndexList selected = displayList->selectionModel()->selectedRows();
    for (const QModelIndex &index : selected)
        states[size_t(index.row())] = true;
    return states;
}

void PlaylistWindow::selectEntry(int i)
{
    if (QListWidgetItem *entry = displayList->item(i))
        entry->setSelected(true);
}

void PlaylistWindow::selectAll()
{
    displayList->selectAll();
}

void PlaylistWindow::showContactLine()
{
    statusStrip->setText(kContactLine);
}

// A press in the list, after the list toggled the pressed entry and moved its caret.
void PlaylistWindow::listMouseDown(Qt::MouseButton, Qt::KeyboardModifiers modifiers)
{
    pressIndex = caret();
    rememberedPath = m_playlist.currentPath();
    const bool empty = displayList->count() == 0;
    if (!shiftAlone(modifiers) && !ctrlAlone(modifiers) && !empty) {
        // A plain click leaves exactly the pressed entry selected.
        displayList->clearSelection();
        selectEntry(pressIndex);
        anchorIndex = caret();
    }
    if (shiftAlone(modifiers) && !empty) {
        const QModelIndex from = displayList->model()->index(std::min(anchorIndex, caret()), 0);
        const QModelIndex to = displayList->model()->index(std::max(anchorIndex, caret()), 0);
        displayList->selectionModel()->select(QItemSelection(from, to),
                                              QItemSelectionModel::Select);
    }
    statusStrip->clear();
    if (hoverIndex < displayList->count())
        statusStrip->setText(QLatin1Char(' ') + m_playlist.path(caret()));
    else
        showContactLine();
}

void PlaylistWindow::listMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    if (button == Qt::LeftButton && !shiftAlone(modifiers) && caret() != pressIndex) {
        // Only the pressed entry moves, to where the caret followed the pointer.
        const int to = caret();
        playlist::moveEntry(m_playlist, pressIndex, to, rememberedPath);
        displayList->setCurrentRow(to, QItemSelectionModel::NoUpdate);
        selectEntry(to);
    }
    if (button == Qt::RightButton && hoverIndex < displayList->count()) {
        if (!shiftAlone(modifiers) && !ctrlAlone(modifiers))
            displayList->clearSelection();
        selectEntry(hoverIndex);
    }
    if (button == Qt::RightButton)
        popupMenu->popup(QCursor::pos());
}

void PlaylistWindow::stripMouseDown(QMouseEvent *event)
{
    statusStrip->clear();
    showContactLine();
    if (event->button() == Qt::LeftButton)
        m_drag->start(event, 0);
}

void PlaylistWindow::stripMouseUp(QMouseEvent *event)
{
    m_drag->end(event);
    if (event->button() == Qt::RightButton)
        emit fileMenuRequested(event->globalPosition().toPoint());
}

bool PlaylistWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == statusStrip) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            stripMouseDown(static_cast<QMouseEvent *>(event));
            return true;
        case QEvent::MouseMove:
            m_drag->follow(static_cast<QMouseEvent *>(event));
            return true;
        case QEvent::MouseButtonRelease:
            stripMouseUp(static_cast<QMouseEvent *>(event));
            return true;
        case QEvent::MouseButtonDblClick:
            emit toggleMainWindowRequested();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The window's background passes its mouse to the strip; a press there also clears the
// menu-shown flag, and the release counts only while the flag is clear.
void PlaylistWindow::mousePressEvent(QMouseEvent *event)
{
    menuShownFlag = QStringLiteral("0");
    stripMouseDown(event);
}

void PlaylistWindow::mouseMoveEvent(QMouseEvent *event)
{
    m_drag->follow(event);
}

void PlaylistWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (menuShownFlag == QLatin1String("0"))
        stripMouseUp(event);
    else
        m_drag->end(event);
}

void PlaylistWindow::mouseDoubleClickEvent(QMouseEvent *)
{
    emit toggleMainWindowRequested();
}

bool PlaylistWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        anchorIndex = caret();
    return QWidget::event(event);
}

void PlaylistWindow::moveEvent(QMoveEvent *event)
{
    m_drag->windowMoved();
    QWidget::moveEvent(event);
}

void PlaylistWindow::closeEvent(QCloseEvent *event)
{
    // The close box only hides the window; the player's end destroys it.
    event->ignore();
    hide();
}

void PlaylistWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutControls();
}

void PlaylistWindow::layoutControls()
{
    displayList->setGeometry(playlist::listGeometry(size()));
    statusStrip->setGeometry(playlist::stripGeometry(size(), displayList->height()));
    statusStrip->clear();
    showContactLine();
}

} // namespace zirbel
