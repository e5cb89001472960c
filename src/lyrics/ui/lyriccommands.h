#pragma once

#include "lyrics/lrcparser.h"
#include "lyrics/lyricsearch.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QAction;

namespace zirbel {

class LyricWindow;
class OptionFile;

namespace windowing {
class Stacking;
class TrayIcons;
} // namespace windowing

// The lyric window's commands: its show and close, reloadLyric, the association commands,
// the timing shifts, the editor, the information and about boxes, the font and colour
// dialogs, always on top and hide, and its tray icon. The window is made the first time
// something touches it and then lives, hidden or shown, until the player ends.
class LyricCommands : public QObject
{
    Q_OBJECT
public:
    struct Needs
    {
        // lyric.rml, in the program folder or the user's settings folder.
        QString rmlFile;
        const OptionFile &options;
        // The media path at the playlist's current index, empty when the list is empty.
        std::function<QString()> currentMediaPath;
        // The playback position as the clock shows it ("mm:ss", from the seek slider).
        std::function<QString()> now;
        windowing::Stacking &stacking;
        windowing::TrayIcons &trayIcons;
        // The showlyric item of the video window's menu.
        QAction *showlyric = nullptr;
        // The player's icon, for the window and its tray icon.
        std::function<QIcon()> icon;
        // Where a medium without an association finds its lyric.
        lyrics::LyricSearch search = {};
        // Whether the desktop has a notification area (taken as yes when not given).
        std::function<bool()> trayAvailable = {};
    };

    explicit LyricCommands(Needs needs, QObject *parent = nullptr);
    ~LyricCommands() override;

    // Connects the show command, the item showlyric of the video window's menu tree.
    void connectItems(const QObject &tree);

    // The lyric window, made (and loaded) on the first call.
    LyricWindow &lyricWindow();
    // The window if it has been made.
    LyricWindow *existing() const { return m_lyricWindow.get(); }
    // The lyric window shown flag ("1"), without making the window.
    bool shown() const;

    // Reloads the lyric of the current media: tray icon while shown, the association
    // looked up (else a lyric file or the tags searched), the lines parsed, the labels
    // rebuilt with the appearance settings.
    void reloadLyric();
    // The header and lines the window shows now (shifts included), and where they came
    // from.
    const lyrics::LyricSheet &sheet() const { return m_lyric.sheet; }
    lyrics::LyricOrigin origin() const { return m_lyric.origin; }
    // The texts of the lines shown now, without their times: what other parts of the
    // player may offer of the current medium's lyric.
    QStringList lineTexts() const;

    // showlyric: opens the window.
    void showlyric();
    // lyricquit, also any close request of the window and the exit while it is open.
    void lyricquit();
    void lyricrelat();
    void lyriccancel();
    void lyricref();
    void lyricprew();
    void lyricback();
    void editLyric();
    void lyricinfo();
    void lyricfont();
    void lyricfontcolor();
    void lyricbackcolor();
    void lyrictop();
    void lyricmin();
    void lyricabout();
    // The tray icon's mouse message (513 left down, 514 left up, 516, 517).
    void trayMessage(int message);

    // One tick of the window's timer.
    void tick();

    // Opens a text file in the desktop's editor for it; replaceable in tests.
    std::function<bool(const QString &)> openInEditor;

signals:
    // The window was made: its keys, drops and popups can be connected.
    void windowCreated(LyricWindow *window);
    void lyricReloaded();

private:
    void load();
    void connectWindow(LyricWindow &window);
    QString rmlPath() const;
    void setLines(const QStringList &lines);

    Needs m_needs;
    std::unique_ptr<LyricWindow> m_lyricWindow;
    lyrics::FoundLyric m_lyric;
};

} // namespace zirbel
