// The private session of the end-to-end tests keeps every XDG base folder inside its own
// home: a caller whose desktop sets them elsewhere (as many desktops and sandboxed shells
// do) gets neither files in its trash, nor desktop entries, nor changed default
// applications from a run of the suite.
#include "support/headlesssession.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zirbel::test;

namespace {

const char *const kBaseFolders[] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                    "XDG_STATE_HOME", "XDG_RUNTIME_DIR"};

// The caller's environment as ctest gave it, before any session of this program changed it.
const QProcessEnvironment kCaller = QProcessEnvironment::systemEnvironment();

// A caller's desktop: each base folder an empty folder of its own.
class CallersFolders
{
public:
    CallersFolders()
    {
        for (const char *name : kBaseFolders)
            m_valid = m_valid && QDir(m_dir.path()).mkdir(QLatin1String(name));
        m_valid = m_valid &&
                  QFile::setPermissions(folder("XDG_RUNTIME_DIR"),
                                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    bool isValid() const { return m_valid; }
    QString folder(const char *name) const { return m_dir.filePath(QLatin1String(name)); }
    // What came into the folders: every entry, folders and hidden ones included.
    QStringList written() const
    {
        QStringList entries;
        for (const char *name : kBaseFolders)
            for (const QString &entry : QDir(folder(name))
                                            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                       QDir::Hidden | QDir::System))
                entries << QLatin1String(name) + u'/' + entry;
        return entries;
    }

private:
    QTemporaryDir m_dir;
    bool m_valid = m_dir.isValid();
};

TEST(PrivateFolders, TheSessionPutsEveryBaseFolderInsideItsOwnHome)
{
    CallersFolders caller;
    ASSERT_TRUE(caller.isValid());
    for (const char *name : kBaseFolders)
        qputenv(name, QFile::encodeName(caller.folder(name)));
    HeadlessSession session;
    ASSERT_TRUE(session.start());
    for (const char *name : kBaseFolders) {
        SCOPED_TRACE(name);
        const QString now = qEnvironmentVariable(name);
        EXPECT_TRUE(now.startsWith(session.folder() + u'/')) << now;
        EXPECT_TRUE(QDir(now).exists()) << now;
    }
    session.stop();
}

// End-to-end tests that write into the user's folders: the trash, and the desktop entry,
// icon and mimeapps.list of the default applications.
struct WritingTest
{
    const char *program;
    const char *filter;
};

const WritingTest kWritingTests[] = {
    {ZIRBEL_E2E_SEARCH_TESTS, "SearchEndToEnd.RenamingAndDeletingFromThePlaylistWindow"},
    {ZIRBEL_E2E_SETTINGS_TESTS, "SettingsEndToEnd.OkWithTypesTicked*"},
};

TEST(PrivateFolders, TestsThatWriteTheUsersFoldersLeaveTheCallersAlone)
{
    CallersFolders caller;
    ASSERT_TRUE(caller.isValid());
    QProcessEnvironment environment = kCaller;
    for (const char *name : kBaseFolders)
        environment.insert(QLatin1String(name), caller.folder(name));
    for (const WritingTest &run : kWritingTests) {
        SCOPED_TRACE(run.filter);
        QProcess test;
        test.setProcessEnvironment(environment);
        test.setProcessChannelMode(QProcess::MergedChannels);
        test.start(QString::fromUtf8(run.program),
                   {QStringLiteral("--gtest_filter=") + QLatin1String(run.filter)});
        ASSERT_TRUE(test.waitForFinished(200000));
        const QByteArray output = test.readAll();
        EXPECT_TRUE(test.exitStatus() == QProcess::NormalExit && test.exitCode() == 0)
            << output.constData();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.constData();
        EXPECT_EQ(caller.written(), QStringList());
    }
}

} // namespace
