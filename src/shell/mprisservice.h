#pragma once

#include "shell/mediacontrol.h"

#include <QObject>
#include <QString>

#include <memory>

namespace zirbel::shell {

// The player on the desktop's session bus as an MPRIS media player
// ("org.mpris.MediaPlayer2.zirbel", object "/org/mpris/MediaPlayer2"): a thin D-Bus face of
// the MediaControl it builds. Without a session bus it does nothing and says nothing.
class MprisService : public QObject
{
    Q_OBJECT
public:
    explicit MprisService(MediaControl::Needs needs, QObject *parent = nullptr);
    ~MprisService() override;

    // Registers on the session bus; false when there is none (or the bus refuses).
    bool start();
    // The bus name taken: the player's own, or with ".instance<pid>" when another player
    // holds that (several instances may run).
    const QString &serviceName() const { return m_serviceName; }

    MediaControl &control() { return *m_control; }

private:
    std::unique_ptr<MediaControl> m_control;
    QString m_serviceName;
};

} // namespace zirbel::shell
