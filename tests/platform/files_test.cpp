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
