#pragma once

#include <QString>
#include <QTemporaryDir>

namespace zirbel::test {

// A private Xvfb display and PulseAudio null sink (tools/headless-session), with their
// own runtime folder and home. start() also sets DISPLAY, PULSE_SERVER and the rest in
// this process's environment, so every program a test starts uses them.
class HeadlessSession
{
public:
    HeadlessSession() = default;
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession &) = delete;
    HeadlessSession &operator=(const HeadlessSession &) = delete;

    bool start();
    void stop();

    // The session of this test program, once started; null before.
    static HeadlessSession *running();

    // The sound server gone as after a crash (SIGKILL), and back again: the same null sink
    // on the same socket, a new server knowing nothing of the old one's streams.
    bool killSoundServer();
    bool startSoundServer();
    // The sound server hung rather than gone: its process stopped (SIGSTOP), so that it takes
    // connections and answers nothing, until it is continued (SIGCONT). Only the session's own
    // server is signalled, by its PID.
    bool stopSoundServer();
    bool continueSoundServer();

    QString folder() const { return m_dir.path(); }

private:
    bool signalSoundServer(int signal);

    QTemporaryDir m_dir;
    bool m_started = false;
};

} // namespace zirbel::test
