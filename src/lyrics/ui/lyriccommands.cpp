/*
 * Carries out the lyric window's menu commands and handles its timer, tray and close signals. The
 * window is made lazily by lyricWindow, which wires the window's menu items to member commands,
 * loads lyric.rml and starts the timer. Every command goes through lyricWindow, so any of them can
 * create the window. Reloads keep lyrics::reloadLyric's result in m_lyric, which editLyric,
 * lyricinfo and lineTexts read afterwards. Settings are written to option.ini right after their
 * dialogs, and association changes are saved to lyric.rml.
 */
#include "lyrics/ui/lyriccommands.h"

#include "lyrics/lyricappearance.h"
#include "lyrics/lyricassociations.h"
#include "lyrics/lyricsync.h"
#include "lyrics/ui/lyricwindow.h"
#include "menus/ui/menubuilder.h"
#include "settings/optionfile.h"
#include "windowing/ui/stacking.h"
#include "windowing/ui/trayicons.h"
#include "windowing/ui/windowstyle.h"

#include <QAction>
#include <QColorDialog>
#include <QCursor>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontDialog>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

namespace zirbel {
namespace {

// The tray icon's tip, passed both when the icon is added and when it is deleted.
const QString kTip = QStringLiteral("Zirbel_歌词SHOW");

} // namespace

// openInEditor is a member initialised with a default that opens the path through
// QDesktopServices; since it is a member, it can be assigned another callable.
LyricCommands::LyricCommands(Needs needs, QObject *parent)
    : QObject(parent)
    , openInEditor([](const QString &path) {
        // The desktop's editor for the file, started without any shell in between.
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    })
    , m_needs(std::move(needs))
{}

LyricCommands::~LyricCommands() = default;

void LyricCommands::connectItems(const QObject &tree)
{
    // Only the main menu's showlyric item is connected here; the window's own menu items are
    // connected in connectWindow when the window is made.
    menus::onItem(&tree, QStringLiteral("showlyric"), this, [this] { showlyric(); });
}

QString LyricCommands::rmlPath() const
{
    return m_needs.rmlFile;
}

bool LyricCommands::shown() const
{
    // Being shown means the flag text is "1", set by showlyric and cleared by lyricquit. It does
    // not mean the widget is visible: lyricmin hides the window but keeps the flag.
    return m_lyricWindow && m_lyricWindow->shownFlag == QLatin1String("1");
}

LyricWindow &LyricCommands::lyricWindow()
{
    if (m_lyricWindow)
        return *m_lyricWindow;
    // The window is connected and windowCreated is emitted before load, so signal handlers and
    // listeners are in place before the first lyric arrives. Because m_lyricWindow is already set,
    // load's reloadLyric does not come back here.
    m_lyricWindow = std::make_unique<LyricWindow>();
    m_lyricWindow->setWindowIcon(m_needs.icon());
    // The window carries its name as its X window role, which tools and tests find it by.
    m_lyricWindow->setWindowRole(m_lyricWindow->objectName());
    connectWindow(*m_lyricWindow);
    emit windowCreated(m_lyricWindow.get());
    load();
    // The timer starts only after the first lyric is loaded, so the first tick already sees its
    // lines.
    m_lyricWindow->timer->start();
    return *m_lyricWindow;
}

void LyricCommands::connectWindow(LyricWindow &window)
{
    // Each item name is bound to a member-function pointer, which the lambda calls on this when
    // the item is triggered.
    const auto onItem = [this, &window](const char *name, void (LyricCommands::*command)()) {
        menus::onItem(window.lyricMenu, QLatin1String(name), this,
                      [this, command] { (this->*command)(); });
    };
    onItem("lyricrelat", &LyricCommands::lyricrelat);
    onItem("lyriccancel", &LyricCommands::lyriccancel);
    onItem("lyricref", &LyricCommands::lyricref);
    onItem("lyricinfo", &LyricCommands::lyricinfo);
    onItem("Lyricedit", &LyricCommands::editLyric);
    onItem("lyricprew", &LyricCommands::lyricprew);
    onItem("lyricback", &LyricCommands::lyricback);
    onItem("lyricmin", &LyricCommands::lyricmin);
    onItem("lyrictop", &LyricCommands::lyrictop);
    onItem("lyricabout", &LyricCommands::lyricabout);
    onItem("lyricquit", &LyricCommands::lyricquit);
    onItem("lyricfont", &LyricCommands::lyricfont);
    onItem("lyricfontcolor", &LyricCommands::lyricfontcolor);
    onItem("lyricbackcolor", &LyricCommands::lyricbackcolor);

    connect(window.timer, &QTimer::timeout, this, &LyricCommands::tick);
    connect(&window, &LyricWindow::closeRequested, this, &LyricCommands::lyricquit);
    connect(&window, &LyricWindow::lyricMenuRequested, this,
            [&window] { window.lyricMenu->exec(QCursor::pos()); });
    // The tray forwards messages for every window it serves; only those aimed at this window are
    // handled.
    connect(&m_needs.trayIcons, &windowing::TrayIcons::message, this,
            [this, &window](QWidget *target, int message) {
                if (target == &window)
                    trayMessage(message);
            });
}

// The window's load: the association list from lyric.rml, then the lyric.
void LyricCommands::load()
{
    // The load result is ignored: a partly read list keeps what was read, and the reload that
    // follows prunes it.
    m_lyricWindow->associations.load(rmlPath());
    reloadLyric();
}

void LyricCommands::reloadLyric()
{
    if (!m_lyricWindow) {
        // Making the window runs its load, which reloads the lyric.
        lyricWindow();
        return;
    }
    LyricWindow &window = *m_lyricWindow;
    // While the window is marked shown, each reload adds the tray icon again with the window's
    // icon and the tip.
    if (shown())
        m_needs.trayIcons.setTrayIcon(windowing::TrayIcons::Add, &window, m_needs.icon(), kTip);
    // The old lines are cleared before the lookup, so a failed reload leaves no stale labels
    // behind.
    window.timedLines.clear();
    window.clearLines();
    // lyrics::reloadLyric prunes the association list and sets its current index, which
    // lyriccancel, associate and the re-association question rely on afterwards.
    m_lyric = lyrics::reloadLyric(window.associations, m_needs.currentMediaPath(), m_needs.search);
    window.timedLines = m_lyric.sheet.lines;
    window.rebuildLabels(m_lyric, lyrics::readLyricAppearance(m_needs.options));
    emit lyricReloaded();
}

QStringList LyricCommands::lineTexts() const
{
    // A lyric without timed lines gives its untimed lines as they are. Timed entries lose
    // everything up to their first "]", so "[00:12.30]Hello" gives "Hello".
    if (m_lyric.sheet.lines.isEmpty())
        return m_lyric.sheet.untimed;
    QStringList texts;
    for (const QString &entry : m_lyric.sheet.lines)
        texts.append(entry.mid(entry.indexOf(u']') + 1));
    return texts;
}

void LyricCommands::tick()
{
    // Before the window exists, a tick does nothing.
    if (m_lyricWindow)
        m_lyricWindow->tick(m_needs.now());
}

void LyricCommands::showlyric()
{
    const bool made = m_lyricWindow != nullptr;
    LyricWindow &window = lyricWindow();
    // The flag is set before the reload, so reloadLyric's shown() check already adds the tray
    // icon.
    window.shownFlag = QStringLiteral("1");
    // A window made just now has loaded already.
    if (made)
        load();
    else
        reloadLyric();
    window.show();
    window.raise();
    // The main menu's showlyric item stays hidden while the window is shown; lyricquit shows it
    // again.
    if (m_needs.showlyric)
        m_needs.showlyric->setVisible(false);
}

void LyricCommands::lyricquit()
{
    LyricWindow &window = lyricWindow();
    window.shownFlag = QStringLiteral("0");
    if (m_needs.showlyric)
        m_needs.showlyric->setVisible(true);
    // Quitting removes the tray icon and saves the list, so pruning and duplicate removal done
    // since the load reach lyric.rml.
    m_needs.trayIcons.setTrayIcon(windowing::TrayIcons::Delete, &window, QIcon(), kTip);
    window.associations.save(rmlPath());
    window.hide();
}

void LyricCommands::lyricrelat()
{
    LyricWindow &window = lyricWindow();
    m_needs.stacking.modal([&] {
        // The question is asked only when the current medium already has an entry; any answer but
        // Ok leaves everything as it was.
        if (window.associated() &&
            QMessageBox::question(&window, QStringLiteral("Zirbel_关联确认"),
                                  QStringLiteral("此文件已经关联歌词文件,是否重新关联?"),
                                  QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
            return;
        QFileDialog dialog(&window, QStringLiteral("请选择要关联的歌词文件"));
        dialog.setObjectName(QStringLiteral("fileDialog"));
        dialog.setWindowRole(dialog.objectName());
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        // The label names its pattern: the filter box shows it alone.
        dialog.setOption(QFileDialog::HideNameFilterDetails, true);
        dialog.setNameFilters({QStringLiteral("歌词文件(*.lrc) (*.lrc)")});
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return;
        // associate drops the current entry and appends the new one. The reload that follows looks
        // the medium up again before save, so the current index fits the list that is written.
        window.associations.associate(m_needs.currentMediaPath(),
                                      dialog.selectedFiles().constFirst());
        reloadLyric();
        window.associations.save(rmlPath());
    });
}

void LyricCommands::lyriccancel()
{
    // When there was no current entry, nothing is reloaded. The removal is not written to
    // lyric.rml here, only at quit or at the next association.
    if (lyricWindow().associations.cancel())
        reloadLyric();
}

void LyricCommands::lyricref()
{
    // refresh prunes and removes duplicates; the reload then finds the current medium's entry at
    // its new index.
    lyricWindow().associations.refresh();
    reloadLyric();
}

void LyricCommands::setLines(const QStringList &lines)
{
    // Both copies change together: the window highlights from timedLines, while lineTexts reads
    // m_lyric.
    lyricWindow().timedLines = lines;
    m_lyric.sheet.lines = lines;
}

void LyricCommands::lyricprew()
{
    // Each shift starts from the window's current lines, so repeated commands add up: two
    // lyricprew calls move [01:00] to [00:58]. The file is not changed, and the next reload reads
    // the unshifted times again.
    QStringList lines = lyricWindow().timedLines;
    for (QString &entry : lines)
        entry = lyrics::shiftedEarlier(entry);
    setLines(lines);
}

void LyricCommands::lyricback()
{
    QStringList lines = lyricWindow().timedLines;
    for (QString &entry : lines)
        entry = lyrics::shiftedLater(entry);
    setLines(lines);
}

void LyricCommands::editLyric()
{
    LyricWindow &window = lyricWindow();
    // A lyric from the tags has no file to open, so a message is shown instead.
    if (m_lyric.origin == lyrics::LyricOrigin::Tags) {
        m_needs.stacking.modal([&] {
            return QMessageBox::information(
                &window, QStringLiteral("编辑"),
                QStringLiteral("此歌词保存在媒体文件的标签中,没有可以编辑的歌词文件。"));
        });
        return;
    }
    // The file of the last reload: the associated one, or the one found by the name.
    if (!m_lyric.file.isEmpty())
        openInEditor(m_lyric.file);
}

void LyricCommands::lyricinfo()
{
    LyricWindow &window = lyricWindow();
    QString text =
        QStringLiteral("媒体文件:") + m_needs.currentMediaPath() + QStringLiteral("\r\n");
    // The text depends on the origin of the last reload, not on the list's current state.
    switch (m_lyric.origin) {
    case lyrics::LyricOrigin::Association:
        text += QStringLiteral("歌词路径:") + m_lyric.file;
        break;
    case lyrics::LyricOrigin::File:
        text += QStringLiteral("歌词路径:") + m_lyric.file +
                QStringLiteral("\r\n歌词来源:按媒体文件名找到的歌词文件(未关联)");
        break;
    case lyrics::LyricOrigin::Tags:
        text += QStringLiteral("歌词路径:无\r\n歌词来源:媒体文件标签中的歌词(未关联)");
        break;
    case lyrics::LyricOrigin::None:
        text += QStringLiteral("歌词路径:未关联歌词文件或文件路径错误!");
        break;
    }
    m_needs.stacking.modal(
        [&] { return QMessageBox::information(&window, QStringLiteral("歌词关联信息"), text); });
}

void LyricCommands::lyricfont()
{
    LyricWindow &window = lyricWindow();
    // The dialogs start from the window's current font and normal colour. Cancelling the font
    // dialog keeps both; cancelling only the colour dialog keeps the newly chosen font.
    QFont font = window.labelFont();
    QColor color = window.normalColor();
    m_needs.stacking.modal([&] {
        // Face, size and effects; the text colour in a colour dialog after it, since the
        // font dialog has none. A cancelled dialog gives back what it was given.
        bool ok = false;
        const QFont chosen =
            QFontDialog::getFont(&ok, font, &window, QStringLiteral("歌词字体、颜色设置"));
        if (!ok)
            return;
        font = chosen;
        const QColor chosenColor = QColorDialog::getColor(color, &window);
        if (chosenColor.isValid())
            color = chosenColor;
    });
    // The font and colour are applied, and written below, even after a cancel, with the unchanged
    // values.
    window.setLabelFont(font, color);

    lyrics::LyricAppearance written;
    // The values are read back from the window after setLabelFont, so option.ini receives what the
    // window actually took.
    written.fontName = window.labelFont().family();
    written.fontSize = window.labelFont().pointSizeF();
    written.fontBold = window.labelFont().bold();
    written.fontItalic = window.labelFont().italic();
    written.fontUnderline = window.labelFont().underline();
    written.fontStrikethru = window.labelFont().strikeOut();
    written.foreColor = LyricWindow::toColorRef(window.normalColor());
    lyrics::writeLyricFont(m_needs.options, written);
}

void LyricCommands::lyricfontcolor()
{
    LyricWindow &window = lyricWindow();
    const QColor chosen = m_needs.stacking.modal(
        [&] { return QColorDialog::getColor(window.highlightColor(), &window); });
    if (chosen.isValid())
        window.setHighlightColor(chosen);
    // The colour is written even after a cancel, then as the unchanged highlight colour.
    lyrics::writeNowColor(m_needs.options, LyricWindow::toColorRef(window.highlightColor()));
}

void LyricCommands::lyricbackcolor()
{
    LyricWindow &window = lyricWindow();
    const QColor chosen =
        m_needs.stacking.modal([&] { return QColorDialog::getColor(window.backColor(), &window); });
    if (chosen.isValid())
        window.setBackColor(chosen);
    lyrics::writeBackColor(m_needs.options, LyricWindow::toColorRef(window.backColor()));
}

void LyricCommands::lyrictop()
{
    LyricWindow &window = lyricWindow();
    // The item is checkable: its mark has turned already.
    const QAction *item = menus::findItem(window.lyricMenu, QStringLiteral("lyrictop"));
    // A missing item counts as unchecked, which turns stays-on-top off.
    windowing::setStaysOnTop(window, item && item->isChecked());
    m_needs.stacking.restoreTopmost();
}

void LyricCommands::lyricmin()
{
    // Without a trayAvailable callback, a tray is taken to be there and the window is only hidden.
    LyricWindow &window = lyricWindow();
    // The shown flag and the tray icon stay: the lyric follows playback, the icon brings
    // the window back.
    if (!m_needs.trayAvailable || m_needs.trayAvailable()) {
        window.hide();
        return;
    }
    // Without a notification area no icon could: the window keeps a taskbar button, as the
    // main and video windows do there, and is minimised instead.
    windowing::changeWindowStyle(window, 0, windowing::AppWindow, true);
    window.showMinimized();
}

void LyricCommands::lyricabout()
{
    LyricWindow &window = lyricWindow();
    m_needs.stacking.modal([&] {
        return QMessageBox::information(
            &window, QStringLiteral("关于歌词SHOW"),
            QStringLiteral("欢迎使用歌词SHOW,支持lrc格式的歌词文件！\r\n"
                           "联系：zirbel@users.noreply.invalid"));
    });
}

void LyricCommands::trayMessage(int message)
{
    LyricWindow &window = lyricWindow();
    switch (message) {
    // A left click brings a hidden window back, a right click opens the lyric menu at the cursor,
    // and other messages are ignored.
    case windowing::TrayIcons::LeftUp:
        window.show();
        window.raise();
        break;
    case windowing::TrayIcons::RightUp:
        window.lyricMenu->exec(QCursor::pos());
        break;
    default:
        break;
    }
}

} // namespace zirbel
