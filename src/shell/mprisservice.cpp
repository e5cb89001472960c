/*
 * Publishes MediaControl on the D-Bus session bus as an MPRIS player. Two adaptors on one object
 * forward the root and Player interfaces' properties and methods to a MediaControl that the
 * service owns, turning the track id into a D-Bus object path on the way out. MediaControl's
 * propertiesChanged becomes the standard PropertiesChanged signal, which is sent only once start
 * has taken a bus name. The destructor releases the name and object only when start succeeded.
 */
#include "shell/mprisservice.h"

#include "platform/mediatypes.h"
#include "shell/mediacontrol.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QVariantMap>

namespace zirbel::shell {
namespace {

const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

// The track id is an object path on the bus.
QVariantMap onTheBus(QVariantMap metadata)
{
    const QString key = QStringLiteral("mpris:trackid");
    // MediaControl keeps the id as text; as a plain string it would be marshalled with signature
    // s, while MPRIS requires o, so it is wrapped in QDBusObjectPath.
    metadata.insert(key, QVariant::fromValue(QDBusObjectPath(metadata.value(key).toString())));
    return metadata;
}

// org.mpris.MediaPlayer2: the player as an application.
class RootAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ yes CONSTANT)
    Q_PROPERTY(bool CanRaise READ yes CONSTANT)
    Q_PROPERTY(bool HasTrackList READ no CONSTANT)
    Q_PROPERTY(QString Identity READ identity CONSTANT)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry CONSTANT)
    Q_PROPERTY(QStringList SupportedUriSchemes READ uriSchemes CONSTANT)
    Q_PROPERTY(QStringList SupportedMimeTypes READ mimeTypes CONSTANT)
public:
    // The MIME list is read once at construction and served from the member afterwards.
    RootAdaptor(QObject *parent, MediaControl &control)
        : QDBusAbstractAdaptor(parent)
        , m_control(control)
        , m_mimeTypes(platform::allMimeTypes())
    {}

    // CanQuit and CanRaise read true and HasTrackList false; all are declared CONSTANT, so no
    // change signal is ever sent for them.
    bool yes() const { return true; }
    bool no() const { return false; }
    QString identity() const { return QStringLiteral("Zirbel"); }
    QString desktopEntry() const { return QStringLiteral("zirbel"); }
    // Only file URLs are advertised, in line with MediaControl::OpenUri refusing everything else.
    QStringList uriSchemes() const { return {QStringLiteral("file")}; }
    QStringList mimeTypes() const { return m_mimeTypes; }

public slots:
    void Raise() { m_control.Raise(); }
    void Quit() { m_control.Quit(); }

private:
    MediaControl &m_control;
    QStringList m_mimeTypes;
};

// org.mpris.MediaPlayer2.Player: the transport.
class PlayerAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(QString LoopStatus READ loopStatus WRITE setLoopStatus)
    Q_PROPERTY(double Rate READ rate WRITE setRate)
    Q_PROPERTY(bool Shuffle READ shuffle WRITE setShuffle)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume WRITE setVolume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(double MinimumRate READ rate CONSTANT)
    Q_PROPERTY(double MaximumRate READ rate CONSTANT)
    Q_PROPERTY(bool CanGoNext READ canGoNext)
    Q_PROPERTY(bool CanGoPrevious READ canGoPrevious)
    Q_PROPERTY(bool CanPlay READ canPlay)
    Q_PROPERTY(bool CanPause READ canPause)
    Q_PROPERTY(bool CanSeek READ canSeek)
    Q_PROPERTY(bool CanControl READ canControl CONSTANT)
public:
    PlayerAdaptor(QObject *parent, MediaControl &control)
        : QDBusAbstractAdaptor(parent)
        , m_control(control)
    {
        // Forwarding seeked makes QtDBus emit the Player interface's Seeked signal, its position
        // in microseconds.
        connect(&control, &MediaControl::seeked, this, &PlayerAdaptor::Seeked);
    }

    QString playbackStatus() const { return m_control.playbackStatus(); }
    QString loopStatus() const { return m_control.loopStatus(); }
    void setLoopStatus(const QString &status) { m_control.setLoopStatus(status); }
    // Only the normal speed is offered; a request for another changes nothing.
    double rate() const { return 1.0; }
    void setRate(double) {}
    bool shuffle() const { return m_control.shuffle(); }
    void setShuffle(bool on) { m_control.setShuffle(on); }
    // Metadata read through the property gets the same object-path conversion as the copy in the
    // changed signal.
    QVariantMap metadata() const { return onTheBus(m_control.metadata()); }
    double volume() const { return m_control.volume(); }
    void setVolume(double volume) { m_control.setVolume(volume); }
    qlonglong position() const { return m_control.position(); }
    bool canGoNext() const { return m_control.canGoNext(); }
    bool canGoPrevious() const { return m_control.canGoPrevious(); }
    bool canPlay() const { return m_control.canPlay(); }
    bool canPause() const { return m_control.canPause(); }
    bool canSeek() const { return m_control.canSeek(); }
    // CONSTANT and true: each control itself refuses what the player cannot do.
    bool canControl() const { return true; }

public slots:
    void Next() { m_control.Next(); }
    void Previous() { m_control.Previous(); }
    void Pause() { m_control.Pause(); }
    void PlayPause() { m_control.PlayPause(); }
    void Stop() { m_control.Stop(); }
    void Play() { m_control.Play(); }
    void Seek(qlonglong offset) { m_control.Seek(offset); }
    void SetPosition(const QDBusObjectPath &trackId, qlonglong position)
    {
        // Only the path text is compared with the current track id, so a stale id from a client is
        // ignored.
        m_control.SetPosition(trackId.path(), position);
    }
    // The call's message comes as the last argument: QtDBus gives an adaptor no context of its
    // own (QDBusContext reaches only the registered object), so the refusal is sent on it.
    void OpenUri(const QString &uri, const QDBusMessage &message)
    {
        if (m_control.OpenUri(uri))
            return;
        // Marking the reply delayed stops QtDBus from sending its own empty reply when the slot
        // returns, so the error sent next is the only answer.
        message.setDelayedReply(true);
        QDBusConnection::sessionBus().send(message.createErrorReply(
            QDBusError::NotSupported, QStringLiteral("Only local files (file://) are opened.")));
    }

signals:
    void Seeked(qlonglong position);

private:
    MediaControl &m_control;
};

} // namespace

MprisService::MprisService(MediaControl::Needs needs, QObject *parent)
    : QObject(parent)
    , m_control(std::make_unique<MediaControl>(std::move(needs)))
{
    MediaControl &control = *m_control;
    // The adaptors are this object's children, exported through ExportAdaptors when start
    // registers the object, and deleted with it.
    new RootAdaptor(this, control);
    new PlayerAdaptor(this, control);
    connect(&control, &MediaControl::propertiesChanged, this, [this](QVariantMap changed) {
        // Before start has a name nothing is sent, yet m_reported has already moved, so these
        // changes are not resent later.
        if (m_serviceName.isEmpty())
            return;
        const QString metadata = QStringLiteral("Metadata");
        if (changed.contains(metadata))
            changed.insert(metadata, onTheBus(changed.value(metadata).toMap()));
        QDBusMessage signal = QDBusMessage::createSignal(
            kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("PropertiesChanged"));
        // The arguments are the interface, the changed values and an empty list of invalidated
        // names, as the Properties interface defines them.
        signal << kPlayerInterface << changed << QStringList();
        QDBusConnection::sessionBus().send(signal);
    });
}

MprisService::~MprisService()
{
    // Nothing was registered if start failed or never ran.
    if (m_serviceName.isEmpty())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(kObjectPath);
    bus.unregisterService(m_serviceName);
}

bool MprisService::start()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The object is registered first, and unregistered again below if no name can be taken.
    if (!bus.isConnected() ||
        !bus.registerObject(kObjectPath, this, QDBusConnection::ExportAdaptors))
        return false;
    const QString name = QStringLiteral("org.mpris.MediaPlayer2.zirbel");
    for (const QString &candidate :
         {name, name + QStringLiteral(".instance") +
                    QString::number(QCoreApplication::applicationPid())}) {
        if (bus.registerService(candidate)) {
            m_serviceName = candidate;
            return true;
        }
    }
    // With no name taken, the object is withdrawn and start reports failure, so the destructor has
    // nothing to release.
    bus.unregisterObject(kObjectPath);
    return false;
}

} // namespace zirbel::shell

#include "mprisservice.moc"
