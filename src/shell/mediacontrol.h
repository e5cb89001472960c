#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class QAction;

namespace zirbel::playback {
class Playback;
}

namespace zirbel::shell {

// The player as the desktop's media controls see it (the MPRIS player interface, without
// D-Bus): what each control does in terms of the player's own commands, and what the player's
// state reads as. Every control runs the command item or procedure that the buttons and keys
// run, so the windows follow; an item that is disabled does nothing, as its button would.
//
// Changes are pushed, never polled: propertiesChanged carries the properties whose value moved
// since they were last reported (Position excepted, which clients read; a jump is `seeked`).
// Times are in microseconds, as the desktop counts them.
class MediaControl : public QObject
{
    Q_OBJECT
public:
    struct Needs
    {
        playback::Playback &playback;
        // The command item that ends the player.
        QAction *quit;
        // Brings the main window up, as a second start without a file does.
        std::function<void()> raise;
        // Replaces the playlist by the file and plays it, as a hand-off of a path does.
        std::function<void(const QString &path)> openFile;
        // The texts of the current medium's lyric lines, without their times; none without
        // a lyric.
        std::function<QStringList()> lyricTexts = {};
    };

    explicit MediaControl(Needs needs, QObject *parent = nullptr);

    static QString noTrack();

    void Raise();
    void Quit();
    void Play();
    void Pause();
    void PlayPause();
    void Stop();
    void Next();
    void Previous();
    void Seek(qint64 offset);
    void SetPosition(const QString &trackId, qint64 position);
    // A local file's URL (file://); false for anything else, which is left alone.
    bool OpenUri(const QString &uri);

    QString playbackStatus() const;
    // The four play modes as loop and shuffle: default "None", repeat one "Track", repeat
    // the list "Playlist", random order shuffle (looping over the list).
    QString loopStatus() const;
    void setLoopStatus(const QString &status);
    bool shuffle() const;
    void setShuffle(bool on);
    // The volume slider, 0..1.
    double volume() const;
    void setVolume(double volume);
    qint64 position() const;
    // mpris:trackid (an object path, as text), xesam:title, xesam:artist (a list),
    // xesam:album, mpris:length, xesam:url, xesam:asText; without a medium only the trackid,
    // which is then noTrack().
    QVariantMap metadata() const;
    bool canGoNext() const;
    bool canGoPrevious() const;
    bool canPlay() const;
    bool canPause() const;
    bool canSeek() const;

    // Every reported property by its MPRIS name.
    QVariantMap properties() const;

    // The current medium's lyric was loaded again: its lines are part of the metadata.
    void lyricChanged();

signals:
    void propertiesChanged(const QVariantMap &changed);
    void seeked(qint64 position);

private:
    // Reports whatever changed since the last report, once the running command has ended.
    void refreshLater();
    void refresh();
    bool hasMedium() const;
    QString trackId() const;
    // Title, artist, album and length of the medium's own tags (ID3 first, then whatever
    // format the tag library reads), read once per medium.
    void readTags() const;

    Needs m_needs;
    QVariantMap m_reported;
    bool m_refreshPending = false;
    mutable QString m_taggedPath;
    mutable QString m_title;
    mutable QString m_artist;
    mutable QString m_album;
    mutable qint64 m_taggedLengthMs = 0;
};

} // namespace zirbel::shell
