/*
 * Tests the delete, rename and save-as commands on a three-file playlist. Each dialog answer is
 * queued with whenModal before the command runs, because the command blocks inside its modal
 * dialog. A callback can queue a further whenModal to answer the dialog that opens after the
 * current one. HOME and XDG_DATA_HOME point into the temporary folder for each test, so the trash
 * is private, and TearDown restores them. The player callbacks given to the commands log "reset",
 * "next", "play" and "from->to" title renames into m_calls.
 */
#include "playlist/playlistmodel.h"
#include "playlist/ui/displaylist.h"
#include "playlist/ui/mediafilecommands.h"
#include "playlist/ui/playlistwindow.h"

#include "support/application.h"
#include "support/modalanswer.h"
#include "support/testsupport.h"
#include "windowing/ui/stacking.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

using namespace zirbel;
using zirbel::test::readFile;
using zirbel::test::whenModal;

namespace {

// Presses a button of the next message box, keeping its text.
void press(QMessageBox::StandardButton which, QString *text = nullptr)
{
    // The text is copied before the click, since clicking ends the box's modal loop.
    whenModal([=](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_NE(box, nullptr);
        if (text)
            *text = box->text();
        box->button(which)->click();
    });
}

// Types a file name into a file dialog's name box and accepts it, as a person does.
void typeName(QFileDialog *dialog, const QString &name)
{
    // "fileNameEdit" is the object name of the name box in Qt's own file dialog widget.
    auto *box = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(box, nullptr);
    box->setText(name);
    static_cast<QDialog *>(dialog)->accept(); // the file dialog's own accept is protected
}

// Types into the next input box, keeping its title, prompt and default text; with
// `after`, every box that follows is cancelled and noted there.
void type(const QString &text, QStringList *seen = nullptr,
          std::unique_ptr<test::CancelEveryModal> *after = nullptr)
{
    // seen takes the default text before setTextValue overwrites it.
    whenModal([=](QWidget *modal) {
        auto *box = qobject_cast<QInputDialog *>(modal);
        ASSERT_NE(box, nullptr);
        if (seen)
            *seen = {box->windowTitle(), box->labelText(), box->textValue()};
        box->setTextValue(text);
        box->accept();
        // The canceller is created only after this accept, so it catches only boxes that open
        // later.
        if (after)
            *after = std::make_unique<test::CancelEveryModal>();
    });
}

// Three files a.mp3 b.mp3 c.mp3 in the list, b playing; a private home with its trash.
class MediaFileCommandsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { zirbel::test::ensureApplication<QApplication>(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The old values are kept for TearDown. The data home lies under the temporary home, so
        // trashed files land in home/data/Trash.
        m_home = qgetenv("HOME");
        m_dataHome = qgetenv("XDG_DATA_HOME");
        ASSERT_TRUE(QDir().mkpath(at("home/data")));
        qputenv("HOME", QFile::encodeName(at("home")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(at("home/data")));
        QStringList paths;
        for (const char *name : {"a.mp3", "b.mp3", "c.mp3"}) {
            ASSERT_TRUE(test::writeFile(at(name), name));
            paths << at(name);
        }
        m_list.setPaths(paths);
        // Entry 1, b.mp3, is the one playing.
        m_list.setCurrentIndex(1);
        // This builds the numbered "1. name" texts that the tests compare.
        m_list.rebuildDisplayList();
    }
    void TearDown() override
    {
        qputenv("HOME", m_home);
        qputenv("XDG_DATA_HOME", m_dataHome);
    }
    QString at(const char *relative) const
    {
        return m_dir.path() + QLatin1Char('/') + QString::fromUtf8(relative);
    }
    // The commands act on the entry under the window list's caret, as the tests show.
    void caretAt(int entry) { m_window.displayList->setCurrentRow(entry); }

    QTemporaryDir m_dir;
    QByteArray m_home;
    QByteArray m_dataHome;
    playlist::PlaylistModel m_list;
    PlaylistWindow m_window{m_list};
    QFileDialog m_dialog;
    QWidget m_owner;
    windowing::Stacking m_stacking;
    QStringList m_calls;
    // The four player callbacks only log into m_calls, so tests can see which of them a command
    // called, and in what order.
    playlist::MediaFileCommands m_commands{
        {m_list, [this]() -> PlaylistWindow & { return m_window; },
         [this]() -> QFileDialog & { return m_dialog; }, m_owner, m_stacking,
         [this] { m_calls << QStringLiteral("reset"); },
         [this] { m_calls << QStringLiteral("next"); },
         [this] { m_calls << QStringLiteral("play"); },
         [this](const QString &from, const QString &to) {
             m_calls << from + QStringLiteral("->") + to;
         }}};
};

TEST_F(MediaFileCommandsTest, DeletingAsksThenMovesTheFileToTheTrashAndRenumbers)
{
    caretAt(0);
    QString question;
    press(QMessageBox::No, &question);
    m_commands.deleteMediaFile();
    EXPECT_TRUE(question.contains(at("a.mp3")));
    EXPECT_TRUE(QFileInfo::exists(at("a.mp3"))) << "a declined question deletes nothing";
    EXPECT_EQ(m_list.count(), 3);

    press(QMessageBox::Yes);
    m_commands.deleteMediaFile();
    EXPECT_FALSE(QFileInfo::exists(at("a.mp3")));
    // This follows the freedesktop trash layout: files/ holds the moved file, and info/ holds a
    // .trashinfo with the original path and the deletion date.
    EXPECT_EQ(readFile(at("home/data/Trash/files/a.mp3")), QByteArray("a.mp3"));
    const QByteArray info = readFile(at("home/data/Trash/info/a.mp3.trashinfo"));
    // Slashes stay unescaped in the percent-encoded Path, as the trash format keeps them.
    EXPECT_TRUE(info.startsWith("[Trash Info]\nPath=" + QUrl::toPercentEncoding(at("a.mp3"), "/")))
        << info.toStdString();
    EXPECT_TRUE(info.contains("\nDeletionDate=")) << info.toStdString();
    EXPECT_EQ(m_list.display(),
              (QStringList{QStringLiteral("1. b.mp3"), QStringLiteral("2. c.mp3")}));
    EXPECT_EQ(m_window.displayList->count(), 2);
    // After a.mp3 leaves, b renumbers to "1." but is still the path playing, so no callback runs.
    EXPECT_EQ(m_list.currentPath(), at("b.mp3"));
    EXPECT_TRUE(m_calls.isEmpty());

    // The playing entry: the next one plays. The only entry: the player resets.
    caretAt(0);
    // b now sits at 0 and is the playing entry, so deleting it calls next, then play.
    press(QMessageBox::Yes);
    m_commands.deleteMediaFile();
    EXPECT_EQ(m_calls, (QStringList{QStringLiteral("next"), QStringLiteral("play")}));
    // With a single entry, deleting it leaves nothing to play, and the player resets instead.
    m_list.setPaths({at("c.mp3")});
    m_list.rebuildDisplayList();
    press(QMessageBox::Yes);
    m_commands.deleteMediaFile();
    EXPECT_EQ(m_calls.last(), QStringLiteral("reset"));
}

TEST_F(MediaFileCommandsTest, AFileThatCannotGoToTheTrashStaysAndSaysSo)
{
    // The trash cannot be made: its place is taken by a file.
    ASSERT_TRUE(test::writeFile(at("home/data/Trash"), "not a folder"));
    caretAt(2);
    QString error;
    // First Yes on the question, then Ok on the error box that follows, keeping its text.
    whenModal([&](QWidget *question) {
        qobject_cast<QMessageBox *>(question)->button(QMessageBox::Yes)->click();
        press(QMessageBox::Ok, &error);
    });
    m_commands.deleteMediaFile();
    EXPECT_TRUE(QFileInfo::exists(at("c.mp3")));
    EXPECT_TRUE(error.contains(at("c.mp3"))) << error;
    EXPECT_EQ(m_list.count(), 3);
}

TEST_F(MediaFileCommandsTest, RenamingMovesTheFileInItsFolderAndNeverOverAnother)
{
    caretAt(1);
    QStringList seen;
    type(QStringLiteral("B.MP3"), &seen);
    m_commands.renameMediaFile();
    // The input box offers the base name "b", without its extension.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Zirbel_重命名媒体文件"),
                                 QStringLiteral("原媒体文件：\n\n") + at("b.mp3") +
                                     QStringLiteral("\n\n请输入新文件名："),
                                 QStringLiteral("b")}));
    // "B.MP3" is "B" with the extension: a new name that differs in case only.
    EXPECT_EQ(m_list.path(1), at("B.mp3"));
    EXPECT_EQ(m_list.display().value(1), QStringLiteral("2. B.mp3"));
    EXPECT_EQ(m_calls, QStringList{QStringLiteral("b->B")}) << "the playing entry's titles";

    // The same name with its extension typed: nothing happens, nothing is said.
    std::unique_ptr<test::CancelEveryModal> after;
    // after records any box shown once the input box closes. None opens when the new name equals
    // the old.
    type(QStringLiteral("B.mp3"), nullptr, &after);
    m_commands.renameMediaFile();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->shown(), QStringList());
    // m_calls still holds only the first rename.
    EXPECT_EQ(m_calls.size(), 1);

    // Onto an existing file, or out of the folder: the error box, and nothing changes.
    after.reset();
    // "a" collides with a.mp3 in the same folder, and "../a" would leave the folder. Both give the
    // same error, and the contents show that neither file moved.
    for (const char *answer : {"a", "../a"}) {
        QString error;
        whenModal([&](QWidget *modal) {
            auto *box = qobject_cast<QInputDialog *>(modal);
            ASSERT_NE(box, nullptr);
            box->setTextValue(QString::fromUtf8(answer));
            box->accept();
            // Queued inside the input box callback, so it answers the error box that comes next.
            press(QMessageBox::Ok, &error);
        });
        m_commands.renameMediaFile();
        EXPECT_EQ(error, QStringLiteral("文件已经存在或文件名中包含非法字符或文件正被使用！"));
        EXPECT_EQ(readFile(at("a.mp3")), QByteArray("a.mp3"));
        EXPECT_EQ(readFile(at("B.mp3")), QByteArray("b.mp3"));
        EXPECT_EQ(m_list.path(1), at("B.mp3"));
    }
}

TEST_F(MediaFileCommandsTest, AReadOnlyFileTakesANewNameAndStaysReadOnly)
{
    // Only read bits remain, so no one may write the file.
    ASSERT_TRUE(QFile::setPermissions(at("c.mp3"), QFile::ReadOwner | QFile::ReadUser));
    caretAt(2);
    type(QStringLiteral("新的"));
    m_commands.renameMediaFile();
    EXPECT_FALSE(QFileInfo::exists(at("c.mp3")));
    // The write bits are masked out of the new file's permissions, and none must be set.
    EXPECT_EQ(QFile::permissions(at("新的.mp3")) &
                  (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    EXPECT_EQ(m_list.display().value(2), QStringLiteral("3. 新的.mp3"));
    EXPECT_TRUE(m_calls.isEmpty()) << "not the playing entry: the titles stay";
}

TEST_F(MediaFileCommandsTest, SavingACopyOffersTheNameAndFilterAndAsksBeforeReplacing)
{
    QStringList offered;
    whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        // This records the title, the name filters, the visible filter box, and the preselected
        // name, which is offered without its extension.
        offered << dialog->windowTitle() << dialog->nameFilters() << test::filterBox(dialog)
                << QFileInfo(dialog->selectedFiles().value(0)).fileName();
        typeName(dialog, at("copy"));
    });
    m_commands.saveMediaAs(0);
    EXPECT_EQ(offered,
              (QStringList{QStringLiteral("另存：[") + at("a.mp3") + QStringLiteral("] 为"),
                           QStringLiteral("媒体文件(*.mp3) (*.mp3)"),
                           QStringLiteral("媒体文件(*.mp3)"), QStringLiteral("a")}));
    EXPECT_EQ(readFile(at("copy")), QByteArray("a.mp3")) << "the typed name, no extension added";
    EXPECT_EQ(m_list.count(), 3);

    // Onto an existing file: refused, the dialog comes back and is cancelled.
    whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        typeName(dialog, at("copy"));
        // The chain answers No to the replace question, and the file dialog then opens again and
        // is rejected.
        whenModal([](QWidget *question) {
            auto *box = qobject_cast<QMessageBox *>(question);
            ASSERT_NE(box, nullptr);
            box->button(QMessageBox::No)->click();
            whenModal([](QWidget *again) {
                ASSERT_NE(qobject_cast<QFileDialog *>(again), nullptr);
                static_cast<QDialog *>(again)->reject();
            });
        });
    });
    // Saving entry 2 (c.mp3) onto copy is refused, so copy keeps a.mp3's content.
    m_commands.saveMediaAs(2);
    EXPECT_EQ(readFile(at("copy")), QByteArray("a.mp3"));

    // Accepted: replaced whole.
    whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        typeName(dialog, at("copy"));
        press(QMessageBox::Yes);
    });
    m_commands.saveMediaAs(2);
    EXPECT_EQ(readFile(at("copy")), QByteArray("c.mp3"));
    // The folder should hold a.mp3, b.mp3, c.mp3 and copy. Hidden files are listed too, so a
    // dot-named temporary file would be counted.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 4)
        << "no temporary file is left";
}

} // namespace
