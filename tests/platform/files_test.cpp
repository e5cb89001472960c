#include "platform/files.h"

#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zirbel::platform;
using zirbel::test::writeFile;

TEST(Files, OrdinaryFilesAreRegularVisibleFilesWithWildcards)
{
    QTemporaryDir dir;
    const QString base = dir.path() + QLatin1Char('/');
    ASSERT_TRUE(writeFile(base + QStringLiteral("歌 曲.MP3"), "x"));
    ASSERT_TRUE(writeFile(base + QStringLiteral(".hidden.mp3"), "x"));
    ASSERT_TRUE(QDir().mkdir(base + QStringLiteral("folder.mp3")));
    ASSERT_TRUE(QFile::link(base + QStringLiteral("歌 曲.MP3"), base + QStringLiteral("link.mp3")));

    struct Case
    {
        const char *name;
        bool ordinary;
    } cases[] = {
        {"歌 曲.MP3", true},   {"link.mp3", true},     {".hidden.mp3", false},
        {"folder.mp3", false}, {"missing.mp3", false}, {"*.mp3", true},
        {"歌?曲.mp3", true},   {"*.wav", false},       {"", false},
    };
    for (const Case &c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(isOrdinaryFile(name.isEmpty() ? QString() : base + name), c.ordinary) << c.name;
    }
}
