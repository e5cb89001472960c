#include "playlist/ui/playlistwindow.h"

#include "menus/menutree.h"
#include "menus/ui/menubuilder.h"
#include "platform/units.h"
#include "playlist/playlistlayout.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPalette>

namespace zirbel {
namespace {

// Where the window first opens, in twips.
constexpr int kDesignLeftTwips = 4065;
constexpr int kDesignTopTwips = 630;
constexpr int kDesignWidthTwips = 3855;
constexpr int kDesignHeightTwips = 4875;

using platform::twipsToPixels;

} // namespace

PlaylistWindow::PlaylistWindow(QWidget *parent)
    // Sizeable, with a close box but neither minimise nor maximise box; Qt::Tool keeps it
    // off the taskbar.
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Zirbel_MusicList"));
    setAcceptDrops(true);
    // Every control inherits 9-point SimSun; the popup menu is a window of its own and
    // keeps the desktop's menu font.
    setFont(QFont(QStringLiteral("SimSun"), 9));
    move(twipsToPixels(kDesignLeftTwips), twipsToPixels(kDesignTopTwips));
    resize(twipsToPixels(kDesignWidthTwips), twipsToPixels(kDesignHeightTwips));

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    // A click toggles the clicked entry, so several entries may be selected; the current
    // item is the caret that single-entry commands act on.
    List1->setSelectionMode(QAbstractItemView::MultiSelection);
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

    MusicList = new QMenu(QStringLiteral("MusicList"), this);
    MusicList->setObjectName(QStringLiteral("MusicList"));
    menus::buildMenu(MusicList, menus::musicListMenu());

    layoutControls();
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
}

} // namespace zirbel
