#include "platform/files.h"

#include "support/mediamaker.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Many paths at once get isOrdinaryFile's answer for each, also where a folder shared by many
// of them is read in one listing: what the listing cannot tell (links, names it does not hold
// as they stand) is asked as one path is.
TEST(Files, ManyPathsGetTheAnswersOfOneAtATime)
{
    QTemporaryDir dir;
    const QString base = dir.path() + QStringLiteral("/many/");
    ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("folder.mp3")));
    ASSERT_TRUE(QDir().mkpath(dir.path() + QStringLiteral("/few")));
    ASSERT_TRUE(writeFile(dir.path() + QStringLiteral("/few/x.mp3"), "x"));
    QStringList listed;
    for (int i = 0; i < 12; ++i) {
        listed << base + QStringLiteral("第 %1 首.mp3").arg(i);
        ASSERT_TRUE(writeFile(listed.last(), "x"));
    }
    ASSERT_TRUE(writeFile(base + QStringLiteral(".hidden.mp3"), "x"));
    ASSERT_TRUE(QFile::link(listed[0], base + QStringLiteral("link.mp3")));
    ASSERT_TRUE(QFile::link(base + QStringLiteral("folder.mp3"), base + QStringLiteral("dirlink")));
    ASSERT_TRUE(QFile::link(base + QStringLiteral("gone"), base + QStringLiteral("dangling.mp3")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(base + QStringLiteral("fifo.mp3")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(base, dir.path() + QStringLiteral("/linked")));

    const QStringList named = {
        QStringLiteral("link.mp3"),
        QStringLiteral("dirlink"),
        QStringLiteral("dangling.mp3"),
        QStringLiteral("fifo.mp3"),
        QStringLiteral("folder.mp3"),
        QStringLiteral(".hidden.mp3"),
        QStringLiteral("missing.mp3"),
        QStringLiteral("第 1 首.MP3"),
        QStringLiteral("第 ? 首.mp3"),
        QStringLiteral("*.wav"),
        QStringLiteral("第 2 首.mp3") + QChar(0) + QStringLiteral("x"),
        QStringLiteral("folder.mp3/"),
        QString(),
    };
    QStringList paths = listed;
    for (const QString &name : named)
        paths << base + name;
    // The same files by other spellings of their folder, and in a folder of few entries.
    paths << dir.path() + QStringLiteral("/linked/第 3 首.mp3")
          << base + QStringLiteral("../many/第 4 首.mp3")
          << dir.path() + QStringLiteral("//many/第 5 首.mp3")
          << dir.path() + QStringLiteral("/few/第 1 首.mp3") << QStringLiteral("relative.mp3")
          << QString();
    // Duplicates and an order that leaves and comes back to a folder.
    paths << listed[7] << dir.path() + QStringLiteral("/few/x.mp3") << listed[7];

    const QList<bool> answers = areOrdinaryFiles(paths);
    ASSERT_EQ(answers.size(), paths.size());
    int ordinary = 0;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        EXPECT_EQ(answers[i], isOrdinaryFile(paths[i])) << paths[i].toStdString();
        ordinary += answers[i];
    }
    // The 12 files, the link, the pattern, the path cut at its NUL, the three other spellings,
    // the file of the small folder and the two repeated entries.
    EXPECT_EQ(ordinary, 12 + 1 + 1 + 1 + 3 + 1 + 2);
    EXPECT_TRUE(areOrdinaryFiles({}).isEmpty());
}

// Names that are not valid UTF-8 come to the player as Qt reads them, with U+FFFD for each
// byte it cannot read; the file system path is found again by the bytes.
TEST(Files, NamesQtCannotReadBackAreFoundByTheirBytes)
{
    QTemporaryDir dir;
    const QByteArray base = QFile::encodeName(dir.path()) + '/';
    const QByteArray folder = base + "caf\xe9 \xe4\xb8"; // Latin-1, a cut character
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    const QByteArray song = folder + "/song \xff.mp3";
    const QByteArray other = folder + "/song \xfe.mp3"; // read the same: the first in byte order
    const QByteArray clean = base + "real \xef\xbf\xbd.mp3"; // a true U+FFFD in valid UTF-8
    for (const QByteArray &file : {song, other, clean}) {
        const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0) << file.constData();
        ::close(fd);
    }
    ASSERT_EQ(QFile::decodeName(song), QFile::decodeName(other));

    struct Case
    {
        const char *what;
        QString path;
        QByteArray bytes;
    } cases[] = {
        {"folder and file read with U+FFFD", QFile::decodeName(other), other},
        {"a real U+FFFD stands as it is", QFile::decodeName(clean), clean},
        {"a name that reads the same nowhere", QFile::decodeName(folder + "/gone \xff.mp3"),
         QFile::encodeName(QFile::decodeName(folder + "/gone \xff.mp3"))},
        {"a relative path", QFile::decodeName("./" + other.mid(1)), "./" + other.mid(1)},
    };
    const QString root = QDir::currentPath();
    QDir::setCurrent(QStringLiteral("/"));
    for (const Case &c : cases)
        EXPECT_EQ(fileSystemPath(c.path), c.bytes) << c.what;
    QDir::setCurrent(root);

    EXPECT_TRUE(isOrdinaryFile(QFile::decodeName(song)));
    EXPECT_FALSE(isOrdinaryFile(QFile::decodeName(folder)));
    EXPECT_TRUE(zirbel::test::removeContents(dir.path()));
}
