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
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Zirbel_MusicList"));
    setAcceptDrops(true);
    // Every control inherits 9-point SimSun; the popup menu is a window of its own and
    // keeps the desktop's menu font.
    setFont(QFont(QStringLiteral("SimSun"), 9));
    move(twipsToPixels(kDesignLeftTwips), twipsToPixels(kDesignTopTwips));
    resize(twipsToPixels(kDesignWidthTwips), twipsToPixels(kDesignHeightTwips));

    List1 = new playlist::DisplayList(this);
    List1->setObjectName(QStringLiteral("List1"));
    QPalette listPalette = List1->palette();
    listPalette.setColor(QPalette::Base, QColor(128, 64, 64));
    listPalette.setColor(QPalette::Text, QColor(255, 255, 0));
    List1->setPalette(listPalette);

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    // One line from the top-left corner; a path is shown as it is, never as markup.
    Picture1->setTextFormat(Qt::PlainText);
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Character keys typed on the strip go to the player's key handler.
    Picture1->setFocusPolicy(Qt::StrongFocus);
    Picture1->installEventFilter(this);

    MusicList = new QMenu(QStringLiteral("MusicList"), this);
    MusicList->setObjectName(QStringLiteral("MusicList"));
    // Its X window role names the popup for window-system tools, as the windows' do.
    MusicList->setWindowRole(MusicList->objectName());
    menus::buildMenu(MusicList, menus::musicListMenu());

    m_drag = new WindowDrag(*this);
    connect(List1, &playlist::DisplayList::MouseDown, this, &PlaylistWindow::listMouseDown);
    connect(List1, &playlist::DisplayList::MouseUp, this, &PlaylistWindow::listMouseUp);
    connect(List1, &playlist::DisplayList::hoverMoved, this, [this](int i) { hoverIndex = i; });
    connect(List1, &playlist::DisplayList::DblClick, this, [this] {
        rememberedPath = m_playlist.path(caret());
        emit playRequested(caret());
    });
    connect(List1, &playlist::DisplayList::dropped, this,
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
        List1->clear();
        List1->addItems(model->display());
    };
    fill();
    connect(model, &playlist::PlaylistModel::displayRebuilt, List1, fill);
    connect(model, &playlist::PlaylistModel::displayEntriesChanged, List1,
            [this, model](int first, int last) {
                for (int k = first; k <= last && k < List1->count(); ++k)
                    List1->item(k)->setText(model->display().value(k));
            });
    connect(model, &playlist::PlaylistModel::displayEntryRemoved, List1,
            [this](int i) { delete List1->takeItem(i); });
    connect(model, &playlist::PlaylistModel::displayEntryMoved, List1, [this](int from, int to) {
        QListWidgetItem *moved = List1->takeItem(from);
        List1->insertItem(to, moved);
    });
}

int PlaylistWindow::caret() const
{
    return std::max(List1->currentRow(), 0);
}

std::vector<bool> PlaylistWindow::selectionStates() const
{
    std::vector<bool> states(size_t(List1->count()), false);
    const QModelIndexList selected = List1->selectionModel()->selectedRows();
    for (const QModelIndex &index : selected)
        states[size_t(index.row())] = true;
    return states;
}

void PlaylistWindow::selectEntry(int i)
{
    if (QListWidgetItem *entry = List1->item(i))
        entry->setSelected(true);
}

void PlaylistWindow::selectAll()
{
    List1->selectAll();
}

void PlaylistWindow::showContactLine()
{
    Picture1->setText(kContactLine);
}

// A press in the list, after the list toggled the pressed entry and moved its caret.
void PlaylistWindow::listMouseDown(Qt::MouseButton, Qt::KeyboardModifiers modifiers)
{
    pressIndex = caret();
    rememberedPath = m_playlist.currentPath();
    const bool empty = List1->count() == 0;
    if (!shiftAlone(modifiers) && !ctrlAlone(modifiers) && !empty) {
        // A plain click leaves exactly the pressed entry selected.
        List1->clearSelection();
        selectEntry(pressIndex);
        anchorIndex = caret();
    }
    if (shiftAlone(modifiers) && !empty) {
        const QModelIndex from = List1->model()->index(std::min(anchorIndex, caret()), 0);
        const QModelIndex to = List1->model()->index(std::max(anchorIndex, caret()), 0);
        List1->selectionModel()->select(QItemSelection(from, to), QItemSelectionModel::Select);
    }
    Picture1->clear();
    if (hoverIndex < List1->count())
        Picture1->setText(QLatin1Char(' ') + m_playlist.path(caret()));
    else
        showContactLine();
}

void PlaylistWindow::listMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    if (button == Qt::LeftButton && !shiftAlone(modifiers) && caret() != pressIndex) {
        // Only the pressed entry moves, to where the caret followed the pointer.
        const int to = caret();
        playlist::MoveEntry(m_playlist, pressIndex, to, rememberedPath);
        List1->setCurrentRow(to, QItemSelectionModel::NoUpdate);
        selectEntry(to);
    }
    if (button == Qt::RightButton && hoverIndex < List1->count()) {
        if (!shiftAlone(modifiers) && !ctrlAlone(modifiers))
            List1->clearSelection();
        selectEntry(hoverIndex);
    }
    if (button == Qt::RightButton)
        MusicList->popup(QCursor::pos());
}

void PlaylistWindow::stripMouseDown(QMouseEvent *event)
{
    Picture1->clear();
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
    if (watched == Picture1) {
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
            emit toggleMainWindow();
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
    tag = QStringLiteral("0");
    stripMouseDown(event);
}

void PlaylistWindow::mouseMoveEvent(QMouseEvent *event)
{
    m_drag->follow(event);
}

void PlaylistWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (tag == QLatin1String("0"))
        stripMouseUp(event);
    else
        m_drag->end(event);
}

void PlaylistWindow::mouseDoubleClickEvent(QMouseEvent *)
{
    emit toggleMainWindow();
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
    List1->setGeometry(playlist::listGeometry(size()));
    Picture1->setGeometry(playlist::stripGeometry(size(), List1->height()));
    Picture1->clear();
    showContactLine();
}

} // namespace zirbel
