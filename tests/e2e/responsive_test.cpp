// The main window goes on answering while the media engine waits: for a sound server that
// stopped answering (its process stopped, not gone) and for a list entry that never loads
// (a FIFO nobody writes). The real player in the private session.
#include "support/commandmenu.h"
#include "support/desktop.h"
#include "support/headlesssession.h"
#include "support/mediacontrols.h"
#include "support/mediamaker.h"
#include "support/playerprocess.h"
#include "support/programfolder.h"
#include "support/soundserver.h"
#include "support/testsupport.h"

#include "platform/textcodec.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zirbel::test;

namespace {

// Alt+F on the main window maps the command menu's window: the window took the keys and drew
// the menu. Escape closes it again.
bool menuOpens(const QString &window)
{
    const QStringList before = visibleWindowsOf(window);
    if (before.isEmpty() || !altKey(window, QStringLiteral("f")))
        return false;
    const bool mapped = waitForNewWindow(window, before).has_value();
    pressKeys({QStringLiteral("Escape")});
    return mapped && waitUntil([&] { return visibleWindowsOf(window).size() == before.size(); });
}

bool titled(const QString &window, const char *name)
{
    return waitUntil([&] { return windowName(window).startsWith(QLatin1String(name)); });
}

// The entries of the list the player kept at its exit, by file name.
QStringList keptList(const ProgramFolder &folder)
{
    QStringList names;
    const QString text =
        zirbel::platform::fromAnsi(readFile(folder.file(QStringLiteral("list.m3u"))));
    for (const QString &line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        names << line.section(QLatin1Char('/'), -1);
    return names;
}

class ResponsiveWindow : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }

    // A list file of the paths, and the paths' tones made (FIFOs are made by the test).
    QString list(const QStringList &names)
    {
        QStringList paths;
        int frequency = 440;
        for (const QString &name : names) {
            paths << m_media.filePath(name);
            if (!name.startsWith(QLatin1String("fifo"))) {
                EXPECT_TRUE(makeTone(paths.last(), 60, frequency += 110));
            }
        }
        const QString file = m_media.filePath(QStringLiteral("list.m3u"));
        EXPECT_TRUE(writeFile(file, zirbel::platform::toAnsi(paths.join(QStringLiteral("\r\n")))));
        return file;
    }

    ProgramFolder m_folder;
    QTemporaryDir m_media;
};

TEST_F(ResponsiveWindow, AStoppedSoundServerFreezesNothingAndPauseAndNextTakeEffectWhenItAnswers)
{
    HeadlessSession *session = HeadlessSession::running();
    ASSERT_NE(session, nullptr);
    PlayerProcess player(m_folder, {list({QStringLiteral("one.mp3"), QStringLiteral("two.mp3"),
                                          QStringLiteral("three.mp3")})});
    ASSERT_TRUE(player.start());
    const auto window = player.waitForWindow();
    ASSERT_TRUE(window.has_value()) << player.errorOutput().constData();
    ASSERT_TRUE(titled(*window, "one")) << windowName(*window);
    ASSERT_TRUE(waitUntil([&] { return playing(player.pid()); }));

    // Stopped, not gone: the server takes connections and answers nothing (no pactl until it
    // is continued, it would wait too).
    struct Continue
    {
        HeadlessSession *session;
        ~Continue() { session->continueSoundServer(); }
    } resume{session};
    ASSERT_TRUE(session->stopSoundServer());

    ASSERT_TRUE(typeKey(*window, QStringLiteral("space")));
    EXPECT_TRUE(menuOpens(*window)) << "after Space";
    EXPECT_EQ(playerctl({QStringLiteral("status")}), QStringLiteral("Paused"));
    ASSERT_TRUE(typeKey(*window, QStringLiteral("b")));
    EXPECT_TRUE(menuOpens(*window)) << "after B";
    EXPECT_TRUE(titled(*window, "two")) << windowName(*window);

    // Answering again: the second entry plays, and the first one's stream, paused, is gone.
    ASSERT_TRUE(session->continueSoundServer());
    EXPECT_TRUE(waitUntil(
        [&] {
            const QList<SinkInput> streams = sinkInputsOf(player.pid());
            return streams.size() == 1 && !streams.first().corked;
        },
        15000));
    EXPECT_EQ(playerctl({QStringLiteral("status")}), QStringLiteral("Playing"));
    EXPECT_GT(sinkLoudness(1000), 100.0) << "the second tone is heard";
    EXPECT_TRUE(titled(*window, "two")) << windowName(*window);
    EXPECT_TRUE(player.terminate()) << player.errorOutput().constData();
    EXPECT_EQ(keptList(m_folder), (QStringList{QStringLiteral("one.mp3"), QStringLiteral("two.mp3"),
                                               QStringLiteral("three.mp3")}))
        << "no entry lost";
}

TEST_F(ResponsiveWindow, AFifoNobodyWritesIsDroppedAndTheNextEntryPlays)
{
    const QString file =
        list({QStringLiteral("fifo.mp3"), QStringLiteral("one.mp3"), QStringLiteral("two.mp3")});
    ASSERT_TRUE(runTool(QStringLiteral("mkfifo"), {m_media.filePath(QStringLiteral("fifo.mp3"))}));
    PlayerProcess player(m_folder, {file});
    ASSERT_TRUE(player.start());
    const auto window = player.waitForWindow();
    ASSERT_TRUE(window.has_value()) << player.errorOutput().constData();
    EXPECT_TRUE(menuOpens(*window));
    EXPECT_TRUE(titled(*window, "one")) << windowName(*window);
    EXPECT_TRUE(waitUntil([&] { return playing(player.pid()); }));
    EXPECT_TRUE(player.terminate()) << player.errorOutput().constData();
    EXPECT_EQ(keptList(m_folder),
              (QStringList{QStringLiteral("one.mp3"), QStringLiteral("two.mp3")}));
}

} // namespace
