/*
 * Tests the playlist commands' save-as and clear actions by answering each modal dialog from a
 * callback queued with whenModal before the command runs. The fixture builds a PlaylistModel, a
 * counter of resets, an owner widget, one reusable QFileDialog and a Stacking holding the owner,
 * and hands them all to ListCommands. The helpers choose and press check the dialog they receive,
 * record what it showed and answer it. Each nested whenModal prepares the answer to the next
 * dialog, so the nesting must follow the order in which the command raises its dialogs.
 */
#include "app/listcommands.h"
#include "playlist/listfile.h"
#include "playlist/playlistmodel.h"

#include "platform/textcodec.h"
#include "support/application.h"
#include "support/modalanswer.h"
#include "support/testsupport.h"
#include "windowing/ui/stacking.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zirbel;
using zirbel::test::whenModal;

namespace {

// Answers a save dialog: records the name it proposed, checks its title and its single m3u filter,
// then selects file and accepts. A failed ASSERT_NE returns only from this helper, so the test
// goes on and fails.
void choose(QWidget *modal, const QString &file, QStringList *offered)
{
    auto *dialog = qobject_cast<QFileDialog *>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("保存当前列表为"));
    *offered << dialog->selectedFiles().value(0).section(QLatin1Char('/'), -1);
    EXPECT_EQ(test::filterBox(dialog), QStringList{QStringLiteral("列表文件(*.m3u)")});
    dialog->selectFile(file);
    static_cast<QDialog *>(dialog)->accept(); // the file dialog's own accept is protected
}

// Records the box text before clicking, so after several boxes *text holds the last one's text.
void press(QWidget *modal, QMessageBox::StandardButton which, QString *text)
{
    auto *box = qobject_cast<QMessageBox *>(modal);
    ASSERT_NE(box, nullptr);
    *text = box->text();
    box->button(which)->click();
}

class ListCommandsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { zirbel::test::ensureApplication<QApplication>(); }

    QTemporaryDir m_dir;
    playlist::PlaylistModel m_list;
    // Counts calls of the reset callback given to ListCommands; only the clear test reads it.
    int m_resets = 0;
    QWidget m_owner;
    // The factory below returns this same object every time, so options set on it in a test hold
    // for each dialog the command opens.
    QFileDialog m_dialog;
    // The owner wants the topmost band; the dialogs must run outside it.
    windowing::Stacking m_stacking = [this] {
        windowing::Stacking stacking;
        stacking.add({[this] { return &m_owner; },
                      [] {
                          return true;
                      }});
        return stacking;
    }();
    // Declared after every member it is built from, so those are initialised before it.
    ListCommands m_commands{m_list, [this] { ++m_resets; },
                            [this]() -> QFileDialog & { return m_dialog; }, m_owner, m_stacking};
    bool ownerOnTop() const { return m_owner.windowFlags().testFlag(Qt::WindowStaysOnTopHint); }
};

TEST_F(ListCommandsTest, SavingAsksBeforeOverwritingAndStartsOverWhenRefused)
{
    // Keeps the dialog as Qt's own widget, which the helpers can inspect and accept.
    m_dialog.setOption(QFileDialog::DontUseNativeDialog);
    const QString song = m_dir.filePath(QStringLiteral("歌.mp3"));
    ASSERT_TRUE(test::writeFile(song, "x"));
    // The second entry names a file never created, to show missing files are still saved.
    m_list.append({song, m_dir.filePath(QStringLiteral("gone.mp3"))});
    const QString target = m_dir.filePath(QStringLiteral("mine.m3u"));
    ASSERT_TRUE(test::writeFile(target, "old"));

    QStringList offered;
    QString question;
    // The file exists: refuse, and a fresh dialog comes back; then accept the overwrite.
    whenModal([&](QWidget *modal) {
        choose(modal, target, &offered);
        whenModal([&](QWidget *box) {
            press(box, QMessageBox::Cancel, &question);
            whenModal([&](QWidget *again) {
                choose(again, target, &offered);
                whenModal([&](QWidget *box2) { press(box2, QMessageBox::Ok, &question); });
            });
        });
    });
    // Runs the queued answers in turn: the dialog, Cancel on the overwrite question, a fresh
    // dialog, then Ok.
    m_commands.saveListAs();

    // The fresh dialog again proposes MusicList.m3u, not the refused mine.m3u chosen in the first.
    EXPECT_EQ(offered,
              (QStringList{QStringLiteral("MusicList.m3u"), QStringLiteral("MusicList.m3u")}));
    EXPECT_EQ(question, QStringLiteral("列表文件已存在,要覆盖它吗？"));
    // Every entry is written, also one whose file is gone.
    EXPECT_EQ(test::readFile(target), platform::toAnsi(m_list.paths().join(QStringLiteral("\r\n")) +
                                                       QStringLiteral("\r\n")));
}

TEST_F(ListCommandsTest, ClearingAsksAndResetsOnlyOnOk)
{
    m_commands.clearPlaylist();
    EXPECT_EQ(m_resets, 0) << "an empty list asks nothing";

    m_list.append({QStringLiteral("/a.mp3")});
    QString question;
    // Starts true so the check fails if the box callback never runs.
    bool onTopDuringQuestion = true;
    whenModal([&](QWidget *box) {
        onTopDuringQuestion = ownerOnTop();
        press(box, QMessageBox::Cancel, &question);
    });
    m_commands.clearPlaylist();
    EXPECT_EQ(m_resets, 0);
    EXPECT_FALSE(onTopDuringQuestion) << "no window of the player stays above the question";
    EXPECT_TRUE(ownerOnTop()) << "cancelled, the band is back all the same";
    EXPECT_EQ(question, QStringLiteral("确定要清除列表中所有媒体文件吗？"));
    whenModal([&](QWidget *box) { press(box, QMessageBox::Ok, &question); });
    m_commands.clearPlaylist();
    EXPECT_EQ(m_resets, 1);
}

} // namespace
