// The player as a desktop installs it: `cmake --install` into a temporary prefix, the
// program started from PATH, its files in the user's folders (XDG variables pointing into
// the test's folder), the desktop entry and metainfo checked by the desktop's validators.
// With ZIRBEL_INSTALLED_PREFIX set (tools/package-test: the Debian package installed on
// the machine, prefix /usr) the same checks run on that installation instead.
#include "platform/inifile.h"
#include "platform/textcodec.h"
#include "support/desktop.h"
#include "support/mediacontrols.h"
#include "support/mediamaker.h"
#include "support/playerprocess.h"
#include "support/soundserver.h"
#include "support/testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zirbel::test;
using zirbel::platform::readIni;
using zirbel::platform::toAnsi;
using zirbel::platform::writeIni;

namespace {

QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

bool copyTree(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        return false;
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + source.mid(from.size());
        if (!(it.fileInfo().isDir() ? QDir().mkpath(target) : QFile::copy(source, target)))
            return false;
    }
    return true;
}

class InstalledEndToEnd : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (qEnvironmentVariableIsSet("ZIRBEL_INSTALLED_PREFIX"))
            return;
        ASSERT_TRUE(s_root.isValid());
        QByteArray output;
        ASSERT_TRUE(runTool(S(ZIRBEL_CMAKE_COMMAND),
                            {S("--install"), S(ZIRBEL_BUILD_DIR), S("--prefix"), prefix()},
                            &output))
            << output.constData();
    }

    void SetUp() override
    {
        for (const char *name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
            m_saved.append({name, qgetenv(name)});
        m_saved.append({"PATH", qgetenv("PATH")});
        ASSERT_TRUE(m_user.isValid());
        qputenv("XDG_CONFIG_HOME", user(S("config")).toUtf8());
        qputenv("XDG_CACHE_HOME", user(S("cache")).toUtf8());
        qputenv("XDG_DATA_HOME", user(S("data")).toUtf8());
        qputenv("PATH", (prefix() + S("/bin:")).toUtf8() + qgetenv("PATH"));
    }

    void TearDown() override
    {
        for (const auto &[name, value] : m_saved)
            qputenv(name, value);
    }

    static QString prefix()
    {
        const QString given = qEnvironmentVariable("ZIRBEL_INSTALLED_PREFIX");
        return given.isEmpty() ? s_root.path() + S("/prefix") : given;
    }
    // What the program could write beside itself.
    static QStringList programFiles()
    {
        return filesUnder(installed("bin")).filter(S("zirbel")) +
               filesUnder(installed("share/zirbel"));
    }
    static QString installed(const char *relative) { return prefix() + u'/' + S(relative); }
    QString user(const QString &relative) const { return m_user.path() + u'/' + relative; }
    QString settings(const char *name) const { return user(S("config/zirbel/")) + S(name); }

    static inline QTemporaryDir s_root;
    QTemporaryDir m_user;
    QList<std::pair<const char *, QByteArray>> m_saved;
};

TEST_F(InstalledEndToEnd, TheLayoutHoldsTheProgramItsFilesAndValidDesktopMetadata)
{
    EXPECT_TRUE(QFileInfo(installed("bin/zirbel")).isExecutable());
    for (const char *file : {"share/zirbel/option.ini", "share/zirbel/skins/Graphite/skin.ini",
                             "share/zirbel/skins/Linen/skin.ini", "share/zirbel/skins/zirbel.ico",
                             "share/applications/org.zirbel.Zirbel.desktop",
                             "share/metainfo/org.zirbel.Zirbel.metainfo.xml"})
        EXPECT_TRUE(QFileInfo(installed(file)).isFile()) << file;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QImage icon(installed("share/icons/hicolor/") +
                          QStringLiteral("%1x%1/apps/org.zirbel.Zirbel.png").arg(size));
        EXPECT_EQ(icon.size(), QSize(size, size)) << size;
    }
    // No region file comes with the skins: the build's program folder may hold some.
    for (const QString &file : filesUnder(installed("share/zirbel/skins")))
        EXPECT_FALSE(file.endsWith(S("/rgn"))) << file;

    QByteArray report;
    EXPECT_TRUE(runTool(S("desktop-file-validate"),
                        {installed("share/applications/org.zirbel.Zirbel.desktop")}, &report))
        << report.constData();
    EXPECT_TRUE(runTool(
        S("appstreamcli"),
        {S("validate"), S("--no-net"), installed("share/metainfo/org.zirbel.Zirbel.metainfo.xml")},
        &report))
        << report.constData();

    // A second start reaches the running player over a plain local socket: the program loads
    // no network library, nor what Qt's brings (Kerberos, proxy lookup).
    QByteArray libraries;
    EXPECT_TRUE(runTool(S("ldd"), {installed("bin/zirbel")}, &libraries));
    EXPECT_TRUE(libraries.contains("libQt6Core")) << libraries.constData();
    for (const char *library : {"libQt6Network", "libgssapi_krb5", "libkrb5", "libproxy"})
        EXPECT_FALSE(libraries.contains(library)) << library;
}

TEST_F(InstalledEndToEnd, TheManualPageIsInstalledAndReadsWithoutWarnings)
{
    QString page = installed("share/man/man1/zirbel.1");
    if (!QFileInfo::exists(page))
        page += S(".gz"); // as a package installs it
    ASSERT_TRUE(QFileInfo(page).isFile()) << page;
    QByteArray warnings;
    EXPECT_TRUE(runTool(
        S("sh"), {S("-c"), S("man --warnings -E UTF-8 -l \"$1\" 2>&1 >/dev/null"), S("sh"), page},
        &warnings));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.constData();
    QByteArray text;
    ASSERT_TRUE(runTool(S("man"), {S("-E"), S("UTF-8"), S("-l"), page}, &text));
    for (const char *told : {"Alt+Q", "~/.config/zirbel/option.ini", "打开媒体文件"})
        EXPECT_TRUE(text.contains(told)) << told;
}

// Started from PATH, the installed player writes nothing beside itself: its settings and
// list go to the user's settings folder (seeded from the shipped settings), its region
// files to the user's cache, and a second start restores the list; a skin of the user's
// own appears in the skin list and loads.
TEST_F(InstalledEndToEnd, KeepsItsStateInTheUsersFoldersAndLoadsTheUsersSkin)
{
    const QStringList shipped = programFiles();
    ASSERT_TRUE(copyTree(installed("share/zirbel/skins/Linen"), user(S("data/zirbel/skins/Mine"))));
    const QString song = user(S("media/晴 天.mp3"));
    ASSERT_TRUE(QDir().mkpath(user(S("media"))));
    ASSERT_TRUE(makeTone(song, 20));

    {
        PlayerProcess player(S("zirbel"), {song});
        ASSERT_TRUE(player.start());
        ASSERT_TRUE(player.waitForWindow().has_value()) << player.errorOutput().constData();
        ASSERT_TRUE(waitForPlaying(player.pid())) << "plays " << player.errorOutput().constData();
        // The saved position is the slider's, a 500 ms timer tick behind the playing.
        ASSERT_TRUE(waitUntil([] { return reportedPosition() >= 2.0; }, 20000));
        ASSERT_TRUE(player.terminate()) << player.errorOutput().constData();
    }
    const QString options = settings("option.ini");
    // The shipped settings came first (the lyric window's font), the saved state after.
    EXPECT_EQ(readIni(options, S("lyric"), S("fontname")), S("WenQuanYi Zen Hei"));
    EXPECT_GE(readIni(options, S("history"), S("time")).toInt(), 500);
    const QByteArray listed = toAnsi(song);
    EXPECT_TRUE(readFile(settings("list.m3u")).contains(listed));
    EXPECT_TRUE(QFile::exists(user(S("cache/zirbel/skins/Graphite/rgn"))));
    EXPECT_EQ(programFiles(), shipped) << "nothing is written beside the program";

    // The user's own skin is chosen; the second start restores the list without a file.
    ASSERT_TRUE(writeIni(options, S("skin"), S("logo"), S("Mine")));
    {
        PlayerProcess player(S("zirbel"));
        ASSERT_TRUE(player.start());
        ASSERT_TRUE(player.waitForWindow().has_value()) << player.errorOutput().constData();
        ASSERT_TRUE(player.terminate()) << player.errorOutput().constData();
    }
    // Start-up found "Mine" third in the joined list (Graphite, Linen, Mine) and loaded it.
    EXPECT_EQ(readIni(options, S("skin"), S("logo")), S("Mine"));
    EXPECT_EQ(readIni(options, S("skin"), S("index")), S("2"));
    EXPECT_TRUE(QFile::exists(user(S("cache/zirbel/skins/Mine/rgn"))));
    EXPECT_FALSE(QFile::exists(user(S("data/zirbel/skins/Mine/rgn"))));
    EXPECT_TRUE(readFile(settings("list.m3u")).contains(listed))
        << "the list came back at the second start";
    EXPECT_EQ(programFiles(), shipped);
}

} // namespace
