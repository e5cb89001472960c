/*
 * Runs the playlist's search commands without a user by answering their modal dialogs in advance.
 * The helpers and handlers queue a whenModal callback before the command opens its box. The test
 * then calls listSearch or diskSearch and checks prompts, messages, played indices and playlist
 * contents. The list fixture has three entries with entry 1 current and no disk-search inputs. The
 * disk fixture creates real files under a temporary folder and supplies hooks for scope, drives,
 * pseudo mounts, selection and a per-folder callback. That callback can park the scan on a
 * semaphore while a timer runs a second diskSearch, which exercises cancellation.
 */
#include "playlist/disksearch.h"
#include "playlist/playlistmodel.h"
#include "playlist/scanfolder.h"
#include "playlist/ui/searchcommands.h"

#include "support/application.h"
#include "support/modalanswer.h"
#include "support/testsupport.h"
#include "windowing/ui/stacking.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <memory>

#include <gtest/gtest.h>

using namespace zirbel;
using zirbel::test::whenModal;

namespace {

// Types text into the next input box and accepts it (an empty text cancels instead),
// keeping the box's prompt and title.
void type(const QString &text, QString *prompt = nullptr, QString *title = nullptr)
{
    // The handler must be queued before the command opens its box. The prompt and title pointers
    // are captured by value, so what they point to must outlive the box.
    whenModal([=](QWidget *modal) {
        auto *box = qobject_cast<QInputDialog *>(modal);
        ASSERT_NE(box, nullptr);
        if (prompt)
            *prompt = box->labelText();
        if (title)
            *title = box->windowTitle();
        // An empty text is the cancel signal, so this helper cannot type an empty pattern.
        if (text.isEmpty()) {
            box->reject();
            return;
        }
        box->setTextValue(text);
        box->accept();
    });
}

// Closes the next message box, keeping its text and icon.
void acknowledge(QString *text, QMessageBox::Icon *icon)
{
    whenModal([=](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_NE(box, nullptr);
        *text = box->text();
        *icon = box->icon();
        // Clicks whichever button comes first, so this works for a box with any set of buttons.
        box->buttons().constFirst()->click();
    });
}

class ListSearchTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { zirbel::test::ensureApplication<QApplication>(); }

    void SetUp() override
    {
        m_list.setPaths({QStringLiteral("/m/MP3/one.ogg"), QStringLiteral("/m/two.wav"),
                         QStringLiteral("/m/three.mp3")});
        // The expectations depend on entry 1 being current: the first search plays index 2, not
        // index 0.
        m_list.setCurrentIndex(1);
    }

    playlist::PlaylistModel m_list;
    QWidget m_owner;
    windowing::Stacking m_stacking;
    QList<int> m_played;
    playlist::ScanFlag m_flag;
    // Only listSearch is exercised here, so the disk-search action and all its hooks are left
    // empty.
    playlist::SearchCommands m_commands{{m_list,
                                         [this](int i) { m_played.append(i); },
                                         m_owner,
                                         m_stacking,
                                         m_flag,
                                         nullptr,
                                         {},
                                         {},
                                         {},
                                         {},
                                         {}}};
};

TEST_F(ListSearchTest, ATypedPatternPlaysTheNextMatchingEntry)
{
    QString prompt;
    QString title;
    type(QStringLiteral("mp3"), &prompt, &title);
    m_commands.listSearch();
    EXPECT_EQ(prompt, QStringLiteral("请输入要搜索的媒体文件:（列表中搜索）"));
    EXPECT_EQ(title, QStringLiteral("Zirbel"));
    EXPECT_EQ(m_played, QList<int>{2});

    // Only the current entry matches: it plays again from the start.
    type(QStringLiteral("t?o"));
    // In 't?o' the ? stands for one character, so only /m/two.wav matches, and that is the current
    // entry.
    m_commands.listSearch();
    EXPECT_EQ(m_played, (QList<int>{2, 1}));
}

TEST_F(ListSearchTest, NoMatchSaysSoAndCancelSaysNothing)
{
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The handlers are queued in the order the boxes appear: the input box first, then the error
    // box.
    type(QStringLiteral("flac"));
    acknowledge(&text, &icon);
    m_commands.listSearch();
    EXPECT_EQ(text, QStringLiteral("列表中没有你所查找的媒体文件！"));
    EXPECT_EQ(icon, QMessageBox::Critical);

    {
        // Every modal shown in this scope is cancelled and recorded. Only the input box may
        // appear, so a cancelled prompt shows no message.
        test::CancelEveryModal cancel;
        m_commands.listSearch();
        EXPECT_EQ(cancel.shown(), QStringList{QStringLiteral("QInputDialog")});
    }
    EXPECT_TRUE(m_played.isEmpty());
}

// Media with Chinese names in two folders, searched through the folders text:
//   音乐/歌曲一.mp3 音乐/第二首.wma 音乐/说明.txt 视频/片.mpg
class DiskSearchTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { zirbel::test::ensureApplication<QApplication>(); }

    void SetUp() override
    {
        // Real files are needed because the disk search walks the file system.
        ASSERT_TRUE(m_dir.isValid());
        for (const char *name :
             {"音乐/歌曲一.mp3", "音乐/第二首.wma", "音乐/说明.txt", "视频/片.mpg"}) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(at(name)).path()));
            ASSERT_TRUE(zirbel::test::writeFile(at(name), "x"));
        }
        // A prior entry that a successful search must replace and a failed or cancelled search
        // must keep.
        m_list.setPaths({QStringLiteral("/old/entry.mp3")});
        // Two folders joined by '|', searched in this order: 音乐 first, then 视频.
        m_scope = {playlist::SearchScope::Kind::Folders,
                   at("音乐") + QLatin1Char('|') + at("视频")};
    }
    QString at(const char *relative) const
    {
        return m_dir.path() + QLatin1Char('/') + QString::fromUtf8(relative);
    }
    // The action's text serves as the caption, checked while the search is idle, running and
    // finished.
    QString caption() const { return m_diskfind.text(); }

    // Blocks the scan on entering the folder the first time until the test lets it go on.
    void holdAt(const char *folder) { m_holdAt = at(folder); }
    void runWhileHeld(const std::function<void()> &whileHeld)
    {
        // A zero timer runs inside the event loop that stays alive while the search runs. It polls
        // until the scan is parked, runs the callback, then lets the scan go on.
        QTimer::singleShot(0, [=, this] { waitUntilHeld(whileHeld); });
    }

    QTemporaryDir m_dir;
    playlist::PlaylistModel m_list;
    QWidget m_owner;
    windowing::Stacking m_stacking;
    playlist::ScanFlag m_flag;
    QAction m_diskfind{playlist::SearchCommands::kDiskSearchIdle};
    playlist::SearchScope m_scope;
    QList<int> m_played;
    int m_selected = 0;
    QStringList m_drives;
    QStringList m_pseudoMounts;
    QString m_holdAt;
    // Written by the folder hook and polled by waitUntilHeld, so it is atomic.
    std::atomic<bool> m_held{false};
    // Starts with no permits, so acquire blocks the scan until waitUntilHeld releases one.
    QSemaphore m_gate;
    playlist::SearchCommands m_commands{
        {m_list, [this](int i) { m_played.append(i); }, m_owner, m_stacking, m_flag, &m_diskfind,
         [this] { return m_scope; }, [this] { return m_drives; }, [this] { return m_pseudoMounts; },
         [this] { ++m_selected; },
         [this](const QString &folder) {
             // exchange returns the old value, so only the first visit to the held folder blocks;
             // later visits pass.
             if (folder == m_holdAt && !m_held.exchange(true))
                 m_gate.acquire();
         }}};

private:
    void waitUntilHeld(const std::function<void()> &whileHeld)
    {
        if (!m_held) {
            // Polls every millisecond until the scan is parked.
            QTimer::singleShot(1, [=, this] { waitUntilHeld(whileHeld); });
            return;
        }
        whileHeld();
        // The scan is freed only after whileHeld returns, so the nested command finishes while the
        // first search waits.
        m_gate.release();
    }
};

TEST_F(DiskSearchTest, FoundFilesReplaceTheListAndTheFirstPlays)
{
    QString prompt;
    QString during;
    whenModal([&](QWidget *modal) {
        // Read while the input box is up, so it records the caption that was set before the prompt
        // appeared.
        during = caption();
        auto *box = qobject_cast<QInputDialog *>(modal);
        ASSERT_NE(box, nullptr);
        prompt = box->labelText();
        // Worked trace: the part '歌' finds 歌曲一.mp3 in 音乐, and the part '片' finds 片.mpg in 视频. The
        // empty part finds 歌曲一.mp3 again, adds 第二首.wma, then finds 片.mpg again. 说明.txt is never
        // taken.
        box->setTextValue(QStringLiteral("歌|片|"));
        box->accept();
    });
    m_commands.diskSearch();
    EXPECT_TRUE(prompt.startsWith(QStringLiteral("输入你要搜索的媒体文件:（硬盘中搜索）\n\n")));
    EXPECT_TRUE(prompt.endsWith(QStringLiteral("\n\n\n(多个匹配字符串用'|'隔开,如：mp3|a?f|i*u)")));
    EXPECT_EQ(during, QStringLiteral("正在硬盘中搜索媒体文件..."));
    // After a successful search the caption is not the idle text, unlike after a failed or
    // cancelled search.
    EXPECT_EQ(caption(), QStringLiteral("在硬盘中搜索媒体文件     G"));
    // Pass by pass, folder by folder; the empty part takes every media file again, and the
    // doubles go.
    EXPECT_EQ(m_list.paths(),
              (QStringList{at("音乐/歌曲一.mp3"), at("视频/片.mpg"), at("音乐/第二首.wma")}));
    EXPECT_EQ(m_played, QList<int>{0});
    // Display rows are numbered from 1 and show only the file name.
    EXPECT_EQ(m_list.display().value(1), QStringLiteral("2. 片.mpg"));
    // The selection hook ran exactly once.
    EXPECT_EQ(m_selected, 1);
    // The scan flag is back at kStop once the search returns.
    EXPECT_EQ(m_flag.value(), playlist::ScanFlag::kStop);
}

// Every drive, the root and one mounted inside it, with a pseudo file system beside: nothing
// of the pseudo file system is taken.
TEST_F(DiskSearchTest, EveryDriveIsScannedAndPseudoFileSystemsNever)
{
    m_scope = {playlist::SearchScope::Kind::AllDrives, QStringLiteral("所有硬盘")};
    // at("") is the temporary folder itself with a trailing slash, and 视频/ lies inside it. Its
    // file is reachable from both drives yet is listed once.
    m_drives = {at(""), at("视频/")};
    // 音乐/ is declared a pseudo mount, so its files are skipped even though the first drive
    // contains it.
    m_pseudoMounts = {at("音乐/")};
    // Every media name here has at least one character, so only the pseudo-mount exclusion narrows
    // the result.
    type(QStringLiteral("?"));
    m_commands.diskSearch();
    EXPECT_EQ(m_list.paths(), QStringList{at("视频/片.mpg")});
    EXPECT_EQ(m_played, QList<int>{0});
}

TEST_F(DiskSearchTest, NothingFoundSaysSoAndLeavesTheList)
{
    type(QStringLiteral("flac"));
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The error box appears after the input box, so its handler is queued second.
    acknowledge(&text, &icon);
    m_commands.diskSearch();
    EXPECT_EQ(text, QStringLiteral("硬盘中没有你要查找的媒体文件！"));
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(m_list.paths(), QStringList{QStringLiteral("/old/entry.mp3")});
    EXPECT_TRUE(m_played.isEmpty());
    EXPECT_EQ(caption(), playlist::SearchCommands::kDiskSearchIdle);
}

// The command run again while the search runs asks whether to cancel it; OK keeps what was
// found so far, and nothing more is said.
TEST_F(DiskSearchTest, ACancelledSearchKeepsWhatItFound)
{
    // There are two places to park the scan. At 视频/ the pass for '歌' has already found 歌曲一.mp3 in
    // 音乐/, which the cancel keeps and plays. At 音乐/ nothing has been found yet, so the old list
    // stays and nothing plays.
    const struct
    {
        const char *heldAt;
        QStringList list;
        QList<int> played;
    } cases[] = {
        {"视频/", {at("音乐/歌曲一.mp3")}, {0}},
        {"音乐/", {QStringLiteral("/old/entry.mp3")}, {}},
    };
    for (const auto &c : cases) {
        // Rerun by hand for each case, which resets the list and scope and rewrites the files
        // already in the folder.
        SetUp();
        // Assigned, not cleared: Qt 6.4 compares an emptied list's null data with memcmp,
        // which undefined-behaviour checks stop on.
        m_played = QList<int>();
        // Reset so the hold can trigger again in this case.
        m_held = false;
        holdAt(c.heldAt);
        QString question;
        // Any box after the question (a "nothing found") is cancelled and noted.
        std::unique_ptr<test::CancelEveryModal> after;
        // Runs once the scan is parked. The second diskSearch sees a search in progress and asks
        // whether to cancel, and the handler answers OK.
        runWhileHeld([&] {
            whenModal([&](QWidget *modal) {
                auto *box = qobject_cast<QMessageBox *>(modal);
                ASSERT_NE(box, nullptr);
                question = box->text();
                box->button(QMessageBox::Ok)->click();
            });
            m_commands.diskSearch();
            // Created only after the nested call returns, so it catches any box the first search
            // shows once it is let go.
            after = std::make_unique<test::CancelEveryModal>();
        });
        type(QStringLiteral("歌|片"));
        m_commands.diskSearch();
        // Non-null proves that the held callback actually ran.
        ASSERT_NE(after, nullptr);
        // No box follows the cancel, not even in the case that found nothing.
        EXPECT_EQ(after->shown(), QStringList()) << c.heldAt;
        EXPECT_EQ(question, QStringLiteral("确定要取消当前的文件搜索吗？")) << c.heldAt;
        EXPECT_EQ(m_list.paths(), c.list) << c.heldAt;
        EXPECT_EQ(m_played, c.played) << c.heldAt;
        EXPECT_EQ(caption(), playlist::SearchCommands::kDiskSearchIdle);
        EXPECT_EQ(m_flag.value(), playlist::ScanFlag::kStop);
    }
}

} // namespace
