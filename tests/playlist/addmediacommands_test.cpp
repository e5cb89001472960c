// The adding commands as the windows run them: the shared file dialog with what a person
// types into it, the folder chooser and its scan, and drops carrying what file managers
// send (text/uri-list).
#include "playlist/ui/addmediacommands.h"

#include "platform/mediatypes.h"
#include "playlist/playlistmodel.h"
#include "playlist/scanfolder.h"
#include "support/application.h"
#include "support/modalanswer.h"
#include "support/testsupport.h"
#include "windowing/ui/stacking.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace zirbel;
using namespace zirbel::playlist;

namespace {

class AddMediaCommandsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { test::ensureApplication<QApplication>(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Media as a collection has them: a folder with a subfolder, a folder without media.
        for (const char *name : {"专辑/一.mp3", "专辑/二.wav", "专辑/碟 2/三.mp3", "单曲.mp3",
                                 "别的.mp3", "空/说明.txt"}) {
            const QString path = file(QString::fromUtf8(name));
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
            ASSERT_TRUE(test::writeFile(path, "x"));
        }
        m_dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    }

    QString file(const QString &relative) const { return m_dir.filePath(relative); }

    // Answers the next modal dialog as a person would: the name typed into its name box (or
    // what choose does in it) and taken, or the dialog cancelled (an empty answer). A choice
    // the dialog refuses, with a message box or by staying open, is counted and cancelled.
    void answerDialog(const QString &typed, std::function<void(QFileDialog *)> choose = {})
    {
        QTimer::singleShot(0, [this, typed, choose] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            m_titles.push_back(dialog->windowTitle());
            m_filters.push_back(dialog->nameFilters());
            m_shownFilters.push_back(test::filterBox(dialog));
            if (typed.isEmpty() && !choose) {
                dialog->reject();
                return;
            }
            if (choose) {
                choose(dialog);
            } else {
                auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(name, nullptr);
                name->setText(typed);
            }
            QTimer::singleShot(0, [] {
                if (QWidget *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                    box->close();
            });
            static_cast<QDialog *>(dialog)->accept();
            if (dialog->isVisible()) {
                ++m_refused;
                dialog->reject();
            }
        });
    }

    static std::unique_ptr<QMimeData> uriList(const QStringList &paths)
    {
        auto data = std::make_unique<QMimeData>();
        QByteArray list;
        for (const QString &path : paths)
            list += QUrl::fromLocalFile(path).toEncoded() + "\r\n";
        data->setData(QStringLiteral("text/uri-list"), list);
        return data;
    }

    QTemporaryDir m_dir;
    PlaylistModel m_playlist;
    QFileDialog m_dialog;
    QWidget m_owner;
    windowing::Stacking m_stacking;
    ScanFlag m_flag;
    std::vector<int> m_played;
    int m_selected = 0;
    std::vector<QString> m_titles;
    std::vector<QStringList> m_filters;
    std::vector<QStringList> m_shownFilters;
    int m_refused = 0;
    AddMediaCommands m_commands{AddMediaCommands::Needs{
        m_playlist, [this](int i) { m_played.push_back(i); },
        [this]() -> QFileDialog & { return m_dialog; }, m_owner, m_stacking, m_flag,
        [this] {
            ++m_selected;
        }}};
};

TEST_F(AddMediaCommandsTest, TheFileDialogTakesATypedNameAndACancelChangesNothing)
{
    const QString single = file(QStringLiteral("单曲.mp3"));
    answerDialog(single);
    m_commands.addMediaFiles(QStringLiteral("添加媒体文件"), AddFiles::Add);
    EXPECT_EQ(m_playlist.paths(), QStringList{single});
    EXPECT_EQ(m_played, std::vector<int>{0}) << "an empty list starts its first entry";
    EXPECT_EQ(m_playlist.display(), QStringList{QStringLiteral("1. 单曲.mp3")});
    EXPECT_EQ(m_selected, 1);
    ASSERT_EQ(m_titles.size(), 1u);
    EXPECT_EQ(m_titles[0], QStringLiteral("添加媒体文件"));
    ASSERT_EQ(m_filters[0].size(), 2);
    // Every type of the media table, the old ones and today's.
    const QStringList patterns = zirbel::platform::dialogPatterns();
    EXPECT_EQ(m_filters[0][0], QStringLiteral("媒体文件(") + patterns.join(u';') +
                                   QStringLiteral(") (") + patterns.join(u' ') + QLatin1Char(')'));
    for (const char *type :
         {"*.mp3", "*.wma", "*.flac", "*.opus", "*.m4a", "*.mkv", "*.webm", "*.m3u8", "*.pls"})
        EXPECT_TRUE(patterns.contains(QLatin1String(type))) << type;
    EXPECT_EQ(m_filters[0][1], QStringLiteral("所有文件(*.*) (*)"));
    // The filter box shows each label once, as the player words it: patterns joined by ";".
    const QString media = m_filters[0][0].section(QStringLiteral(" ("), 0, 0);
    EXPECT_EQ(media, QStringLiteral("媒体文件(") + patterns.join(u';') + u')');
    EXPECT_EQ(m_shownFilters[0], (QStringList{media, QStringLiteral("所有文件(*.*)")}));

    answerDialog(QString());
    m_commands.addMediaFiles(QStringLiteral("打开媒体文件"), AddFiles::Open);
    EXPECT_EQ(m_playlist.paths(), QStringList{single}) << "cancelled: the list stays";
    EXPECT_EQ(m_played.size(), 1u);
    EXPECT_EQ(m_titles.back(), QStringLiteral("打开媒体文件"));

    const QString other = file(QStringLiteral("别的.mp3"));
    answerDialog(other);
    m_commands.addMediaFiles(QStringLiteral("打开媒体文件"), AddFiles::Open);
    EXPECT_EQ(m_playlist.paths(), QStringList{other}) << "open replaces the list";
    EXPECT_EQ(m_played, (std::vector<int>{0, 0}));
}

TEST_F(AddMediaCommandsTest, TypedNamesAreTakenAsTheyStandAlsoOfFilesThatAreNotThere)
{
    // A folder of two files, made before the dialog first lists their folder.
    const QString two = file(QStringLiteral("两首"));
    ASSERT_TRUE(QDir().mkpath(two));
    for (const char *name : {"/甲.mp3", "/乙.mp3"})
        ASSERT_TRUE(test::writeFile(two + QString::fromUtf8(name), "x"));

    // One name: no existence test; playing it is what removes it again.
    const QString missing = file(QStringLiteral("不在.mp3"));
    answerDialog(missing);
    m_commands.addMediaFiles(QStringLiteral("添加媒体文件"), AddFiles::Add);
    EXPECT_EQ(m_playlist.paths(), QStringList{missing});
    EXPECT_EQ(m_played, std::vector<int>{0});

    // Several names, as the dialog writes a choice of several, in the dialog's folder: all
    // of them are taken, not only the first.
    m_dialog.setDirectory(m_dir.path());
    answerDialog(QStringLiteral("\"单曲.mp3\" \"别的.mp3\""));
    m_commands.addMediaFiles(QStringLiteral("添加媒体文件"), AddFiles::AddQuietly);
    EXPECT_EQ(m_playlist.paths(), (QStringList{missing, file(QStringLiteral("单曲.mp3")),
                                               file(QStringLiteral("别的.mp3"))}));

    // A typed folder opens in the dialog; it is no entry.
    answerDialog(file(QStringLiteral("专辑")));
    m_commands.addMediaFiles(QStringLiteral("添加媒体文件"), AddFiles::Add);
    EXPECT_EQ(m_playlist.count(), 3);
    EXPECT_EQ(m_refused, 1) << "only the folder stays in the dialog";

    // Several files chosen in the list at once (Ctrl+A in a folder of two).
    m_dialog.setDirectory(two);
    const int before = m_playlist.count();
    answerDialog({}, [](QFileDialog *dialog) {
        auto *list = dialog->findChild<QListView *>(QStringLiteral("listView"));
        ASSERT_NE(list, nullptr);
        // The dialog lists the folder on a thread of its own.
        const QDeadlineTimer until(10000);
        while (list->model()->rowCount(list->rootIndex()) < 2 && !until.hasExpired()) {
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
        ASSERT_EQ(list->model()->rowCount(list->rootIndex()), 2);
        QKeyEvent all(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("a"));
        QApplication::sendEvent(list, &all);
    });
    m_commands.addMediaFiles(QStringLiteral("添加媒体文件"), AddFiles::AddQuietly);
    QStringList chosen = m_playlist.paths().mid(before);
    chosen.sort();
    EXPECT_EQ(chosen,
              (QStringList{two + QStringLiteral("/乙.mp3"), two + QStringLiteral("/甲.mp3")}));
    EXPECT_EQ(m_played.size(), 1u);
}

TEST_F(AddMediaCommandsTest, TheFolderChooserScansAndAFolderWithoutMediaLeavesTheList)
{
    answerDialog(file(QStringLiteral("专辑")));
    m_commands.addMediaFolder(AddFolder::Open);
    EXPECT_EQ(m_titles.back(), QStringLiteral("选择媒体文件目录..."));
    ASSERT_EQ(m_playlist.count(), 3);
    EXPECT_EQ(m_playlist.path(2), file(QStringLiteral("专辑/碟 2/三.mp3")))
        << "the folder's own files come before its subfolder's";
    EXPECT_EQ(m_played, std::vector<int>{0});
    EXPECT_EQ(m_flag.value(), ScanFlag::kStop) << "no scan runs any more";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy pointer is gone";

    const QStringList before = m_playlist.paths();
    answerDialog(file(QStringLiteral("空")));
    m_commands.addMediaFolder(AddFolder::Open);
    EXPECT_EQ(m_playlist.paths(), before);
    EXPECT_EQ(m_played.size(), 1u);

    // The file dialog afterwards still offers files, not only folders.
    answerDialog(file(QStringLiteral("单曲.mp3")));
    m_commands.addMediaFiles(QStringLiteral("添加媒体文件"), AddFiles::AddQuietly);
    EXPECT_EQ(m_playlist.count(), 4);
    EXPECT_EQ(m_played.size(), 1u) << "adding quietly to a list starts nothing";
}

TEST_F(AddMediaCommandsTest, DropsReplaceTheListOrLandAtTheHoverIndex)
{
    // On the main window: a file and a folder replace the list; entry 0 starts.
    m_playlist.setPaths({file(QStringLiteral("别的.mp3"))});
    m_commands.dropOnPlayer(
        *uriList({file(QStringLiteral("单曲.mp3")), file(QStringLiteral("专辑"))}));
    ASSERT_EQ(m_playlist.count(), 4);
    EXPECT_EQ(m_playlist.path(0), file(QStringLiteral("单曲.mp3")));
    EXPECT_EQ(m_playlist.path(3), file(QStringLiteral("专辑/碟 2/三.mp3")));
    EXPECT_EQ(m_played, std::vector<int>{0});
    EXPECT_EQ(m_playlist.display().size(), 4);
    EXPECT_EQ(m_selected, 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Something that is no file: the list stays, de-duplicated, and entry 0 starts again.
    QMimeData text;
    text.setText(QStringLiteral("just words"));
    const QStringList before = m_playlist.paths();
    m_commands.dropOnPlayer(text);
    EXPECT_EQ(m_playlist.paths(), before);
    EXPECT_EQ(m_played, (std::vector<int>{0, 0}));

    // On the list, over entry 1 while entry 2 plays: both files land at 1, in reverse; the
    // entry playing is found again and nothing starts.
    m_playlist.setPaths({before[0], before[1], before[2]});
    m_playlist.setCurrentIndex(2);
    const QString playingPath = m_playlist.currentPath();
    m_commands.dropOnPlaylist(*uriList({file(QStringLiteral("别的.mp3")), before[3]}), 1);
    EXPECT_EQ(m_playlist.paths(),
              (QStringList{before[0], before[3], file(QStringLiteral("别的.mp3")), before[1],
                           before[2]}));
    EXPECT_EQ(m_playlist.currentPath(), playingPath);
    EXPECT_EQ(m_played.size(), 2u);
    EXPECT_EQ(m_selected, 2) << "a drop on the list leaves the selection alone";
}

} // namespace
