// Damaged and awkward media in front of a good one, in a list the real player is started
// with: each is taken off the list as a medium that does not open, or plays what it holds;
// the player neither crashes nor hangs, and the good entry plays after it.
#include "platform/textcodec.h"
#include "support/desktop.h"
#include "support/mediamaker.h"
#include "support/playerprocess.h"
#include "support/programfolder.h"
#include "support/soundserver.h"
#include "support/testsupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>

using namespace zirbel::test;

namespace {

enum class Outcome {
    Removed,       // the failed-open rule: off the list, the next entry plays
    Plays,         // plays to where it can; Next goes on
    PlaysToItsEnd, // plays what it holds, and the end-of-track rule stops it there
};

struct Row
{
    const char *what;
    // Makes the damaged medium in the folder; returns the list's line for it and sets the
    // path as the player reads it and the start of the title it shows.
    std::function<QByteArray(const QString &folder, QString *path, QString *title)> make;
    Outcome outcome;
};

void PrintTo(const Row &row, std::ostream *out)
{
    *out << row.what;
}

QByteArray line(const QString &path)
{
    return path.toUtf8();
}

const Row kRows[] = {
    {"truncated MP3",
     [](const QString &folder, QString *path, QString *title) {
         *path = folder + QStringLiteral("/cut off.mp3");
         *title = QStringLiteral("cut off");
         return makeTruncatedMp3(*path, 10, 0.25) ? line(*path) : QByteArray();
     },
     Outcome::PlaysToItsEnd},
    {"zero-byte file",
     [](const QString &folder, QString *path, QString *) {
         *path = folder + QStringLiteral("/empty.mp3");
         return writeFile(*path, QByteArray()) ? line(*path) : QByteArray();
     },
     Outcome::Removed},
    {"text file named .mp3",
     [](const QString &folder, QString *path, QString *) {
         *path = folder + QStringLiteral("/notes.mp3");
         return writeFile(*path, "Not a song.\nJust text that a person saved as notes.mp3\n")
                    ? line(*path)
                    : QByteArray();
     },
     Outcome::Removed},
    // Named in the list the way Linux tools write such a name: a file URL with the bytes
    // escaped (a list of raw bytes is not UTF-8 and is read in the legacy code page).
    {"name with invalid UTF-8 bytes",
     [](const QString &folder, QString *path, QString *title) {
         const QString made = folder + QStringLiteral("/latin.mp3");
         if (!makeTone(made, 30, 550))
             return QByteArray();
         *path = renameToBytes(made, "caf\xe9 \xff.mp3");
         *title = QStringLiteral("caf");
         return QUrl::fromLocalFile(folder).toEncoded() + "/caf%E9%20%FF.mp3";
     },
     Outcome::Plays},
    {"path of 4,000 characters",
     [](const QString &folder, QString *path, QString *title) {
         *path = makeLongPath(folder + QStringLiteral("/deep"), 4000, QStringLiteral("deep.mp3"));
         *title = QStringLiteral("deep");
         return path->size() == 4000 && makeTone(*path, 30, 550) ? line(*path) : QByteArray();
     },
     Outcome::Plays},
};

class DamagedMedia : public ::testing::TestWithParam<Row>
{
protected:
    void TearDown() override { removeContents(m_media.path()); }

    QTemporaryDir m_media;
};

TEST_P(DamagedMedia, FailsTheOpenOrPlaysWhatItCanAndTheNextEntryPlays)
{
    const Row &row = GetParam();
    ProgramFolder folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(folder.writeOptions("[volume]\r\nbar2=65535\r\n"));
    const QTemporaryDir &media = m_media;
    QString damaged;
    QString title;
    const QByteArray entry = row.make(media.path(), &damaged, &title);
    ASSERT_FALSE(entry.isEmpty()) << row.what;
    const QString good = media.filePath(QStringLiteral("good.mp3"));
    ASSERT_TRUE(makeTone(good, 30, 440));
    const QString list = media.filePath(QStringLiteral("list.m3u"));
    ASSERT_TRUE(writeFile(list, entry + "\n" + good.toUtf8() + "\n"));

    PlayerProcess player(folder, {list});
    ASSERT_TRUE(player.start());
    const auto window = player.waitForWindow();
    ASSERT_TRUE(window.has_value()) << player.errorOutput().constData();
    const auto shows = [&](const QString &name) {
        return waitUntil([&] { return windowName(*window).startsWith(name); }, 15000);
    };

    if (row.outcome == Outcome::Removed) {
        EXPECT_TRUE(shows(QStringLiteral("good"))) << windowName(*window);
    } else {
        ASSERT_TRUE(shows(title)) << windowName(*window);
        EXPECT_TRUE(waitUntil([&] { return playing(player.pid()); })) << "the medium itself plays";
        if (row.outcome == Outcome::PlaysToItsEnd) {
            // What was cut off is not waited for: the end comes where the sound ends.
            EXPECT_TRUE(waitUntil([&] { return corked(player.pid()); }, 15000))
                << "stopped at its end";
        }
        // Still usable: Next plays the good entry.
        ASSERT_TRUE(typeKey(*window, QStringLiteral("b")));
        EXPECT_TRUE(shows(QStringLiteral("good"))) << windowName(*window);
    }
    EXPECT_TRUE(waitUntil([&] { return playing(player.pid()); })) << "the good entry plays";
    EXPECT_GT(sinkLoudness(1000), 1000.0);
    ASSERT_TRUE(player.terminate()) << "no crash: " << player.errorOutput().constData();

    // The list it saved: without the entry that does not open, with the one that played.
    QStringList expected;
    if (row.outcome != Outcome::Removed)
        expected << damaged;
    expected << good;
    const QString saved =
        zirbel::platform::fromAnsi(readFile(folder.file(QStringLiteral("list.m3u"))));
    EXPECT_EQ(saved.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts), expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, DamagedMedia, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row> &row) {
                             std::string name;
                             for (const char *c = row.param.what; *c; ++c) {
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             }
                             return name;
                         });

} // namespace
