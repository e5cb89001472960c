// The tag editor with its commands on real files in a temporary folder: what it shows, what
// its buttons write, and what it lets a person type.
#include "tags/ui/tagcommands.h"

#include "support/application.h"
#include "support/modalanswer.h"
#include "support/testsupport.h"
#include "tags/id3v1.h"
#include "tags/id3v2.h"
#include "tags/id3write.h"
#include "tags/ui/tageditor.h"
#include "windowing/ui/stacking.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace zirbel;
using namespace zirbel::tags;
using zirbel::test::readFile;
using zirbel::test::writeFile;

namespace {

// A fake audio payload that no tag reader mistakes for a tag.
QByteArray audio(qsizetype size)
{
    // Each byte keeps the top bit set and cycles its low seven bits in steps of 7 modulo 128, so
    // i=1 gives 0x87 and i=19 gives 0x80|(133&0x7F)=0x85. No byte is ASCII, so the payload can
    // never start with "TAG" or "ID3".
    QByteArray data(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        data[i] = char(0x80 | ((i * 7) & 0x7F));
    return data;
}

// What a message box showed: title, icon and text.
struct Shown
{
    QString title;
    // Title, icon and text stay empty and NoIcon until a message box is answered.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
};

// Reads and closes the next message box once it is up (a modal editor before it waits).
void answerNextBox(Shown &shown)
{
    // A modal that is not a message box, such as the editor, is passed over and the hook is set
    // again for the next modal. The box is accepted only after its title, icon and text are copied
    // into shown, so shown must outlive the dialog call that raises the box.
    zirbel::test::whenModal([&shown](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box) {
            answerNextBox(shown);
            return;
        }
        shown = {box->windowTitle(), box->icon(), box->text()};
        box->accept();
    });
}

class TagCommandsTest : public ::testing::Test
{
protected:
    // One application serves the whole suite, because widgets need it before any test builds a
    // TagCommands.
    static void SetUpTestSuite() { zirbel::test::ensureApplication<QApplication>(); }

    // The four callbacks read and write the fixture's own fields through this. A test can
    // therefore change m_playlistEmpty or m_current after construction and the commands see the
    // new value, while release and resume record their order in m_calls.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_commands = std::make_unique<TagCommands>(
            TagCommands::Needs{[this] { return m_playlistEmpty; }, [this] { return m_current; },
                               [this] { m_calls << QStringLiteral("release"); },
                               [this] { m_calls << QStringLiteral("resume"); }, m_stacking});
    }

    // EXPECT rather than ASSERT, because an ASSERT cannot return from a function that returns a
    // value; the file is written inside the temporary folder under the given name.
    QString create(const QByteArray &bytes, const QString &name = QStringLiteral("song.mp3"))
    {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(writeFile(path, bytes));
        return path;
    }

    // The editor belongs to the commands, so this reference is only good while m_commands lives.
    TagEditor &form() { return m_commands->editor(); }

    // Every field of one side is enabled and on the window background exactly when ticked.
    void expectSide(int side, bool ticked)
    {
        // Side 1 is ID3v1 with its five boxes and genre; any other number means ID3v2, with every
        // box in id3v2Boxes and its genre. An unticked field takes the window's Button colour as
        // its background, and a ticked one the window's Base colour.
        TagEditor &f = form();
        QList<QWidget *> fields;
        if (side == 1) {
            EXPECT_EQ(f.id3v1Check->isChecked(), ticked);
            fields = {f.id3v1Boxes[0], f.id3v1Boxes[1], f.id3v1Boxes[2],
                      f.id3v1Boxes[3], f.id3v1Boxes[4], f.id3v1Genre};
        } else {
            EXPECT_EQ(f.id3v2Check->isChecked(), ticked);
            for (QWidget *box : f.id3v2Boxes)
                fields << box;
            fields << f.id3v2Genre;
        }
        const QPalette window = f.palette();
        for (QWidget *field : fields) {
            SCOPED_TRACE(field->objectName().toStdString());
            EXPECT_EQ(field->isEnabled(), ticked);
            EXPECT_EQ(field->palette().color(QPalette::Base),
                      window.color(ticked ? QPalette::Base : QPalette::Button));
        }
    }

    // Members are destroyed in reverse order, so m_commands and its editor go first and the
    // temporary folder is removed last, after nothing holds its files.
    QTemporaryDir m_dir;
    windowing::Stacking m_stacking;
    bool m_playlistEmpty = false;
    QString m_current;
    QStringList m_calls;
    std::unique_ptr<TagCommands> m_commands;
};

TEST_F(TagCommandsTest, AFileWithoutTagsOpensWithBothSidesOffEmptyAndOnBlues)
{
    const QString path = create(audio(4096));
    m_commands->openFor(path);

    TagEditor &f = form();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.pathBox->text(), path);
    // The path box allows exactly as many characters as the path has.
    EXPECT_EQ(f.pathBox->maxLength(), path.size());
    expectSide(1, false);
    expectSide(2, false);
    for (QLineEdit *box : f.id3v1Boxes)
        EXPECT_TRUE(box->text().isEmpty());
    // The ID3v2 side has eleven text fields, indices 0 to 10.
    for (int i = 0; i < 11; ++i)
        EXPECT_TRUE(f.id3v2Text(i).isEmpty()) << i;
    EXPECT_EQ(f.id3v1Genre->currentText(), QStringLiteral("Blues"));
    EXPECT_EQ(f.id3v2Genre->currentText(), QStringLiteral("Blues"));
    // The ID3v2 genre list, empty in a fresh editor, is filled on opening with as many entries as
    // the ID3v1 list.
    EXPECT_EQ(f.id3v2Genre->count(), f.id3v1Genre->count());
    EXPECT_EQ(f.openedFlag(), QStringLiteral("1"));

    // Ticking a side brings its fields to life.
    f.id3v1Check->click();
    expectSide(1, true);
    expectSide(2, false);
}

TEST_F(TagCommandsTest, RefusesAnEmptyPlaylistAndFilesThatAreNoMp3)
{
    const QString song = create(audio(100));
    // With an empty playlist, openFor shows nothing.
    m_playlistEmpty = true;
    m_commands->openFor(song);
    EXPECT_FALSE(form().isVisible());

    m_playlistEmpty = false;
    m_commands->openFor(song);
    ASSERT_TRUE(form().isVisible());
    // Another medium that is not an MP3: the dialog closes and names the file.
    const QString video = create(audio(100), QStringLiteral("clip.MP4"));
    Shown shown;
    answerNextBox(shown);
    m_commands->openFor(video);
    EXPECT_FALSE(form().isVisible());
    EXPECT_EQ(shown.title, QStringLiteral("Zirbel"));
    EXPECT_EQ(shown.icon, QMessageBox::Information);
    // The message is a fixed prefix followed by the full path of the refused file.
    EXPECT_EQ(shown.text, QStringLiteral("媒体文件路径：") + video);

    // The extension test is blind to letter case.
    const QString upper = create(audio(100), QStringLiteral("LOUD.MP3"));
    m_commands->openFor(upper);
    EXPECT_TRUE(form().isVisible());
    EXPECT_EQ(form().pathBox->text(), upper);
}

TEST_F(TagCommandsTest, TickingId3v1AndUpdatingAddsASpacePaddedBlock)
{
    const QByteArray old = audio(4096);
    const QString path = create(old);
    m_commands->openFor(path);
    form().id3v1Check->click();
    form().updateButton->click();

    const QByteArray now = readFile(path);
    // Only an ID3v1 block was ticked, so exactly its 128 bytes are appended after the audio.
    ASSERT_EQ(now.size(), old.size() + 128);
    EXPECT_TRUE(now.startsWith(old)) << "no ID3v2 tag was asked for; the audio is untouched";
    // 3 bytes "TAG", 30 each for the first three fields (90), 4 for the year, 30 for the comment
    // and one genre byte: 3+90+4+30+1 = 128. Empty fields are spaces, and the genre byte is 0
    // because Blues, index 0, was left chosen.
    EXPECT_EQ(now.sliced(old.size()),
              QByteArray("TAG") + QByteArray(30 * 3 + 4 + 30, ' ') + QByteArray(1, '\0'));
    // The dialog shows what the file now holds.
    expectSide(1, true);
    expectSide(2, false);
}

TEST_F(TagCommandsTest, UndoWritesBackTheValuesOfTheOpening)
{
    Id3v1Fields v1 = {QStringLiteral("Old title"),
                      QStringLiteral("Old artist"),
                      QString(),
                      QStringLiteral("1999"),
                      QString(),
                      QStringLiteral("8")};
    // The ID3v1 block is appended after 5000 bytes of audio; the last entry "8" comes back as
    // genre index 8.
    const QByteArray original = audio(5000) + renderId3v1(v1);
    const QString path = create(original);

    m_commands->openFor(path);
    TagEditor &f = form();
    expectSide(1, true);
    expectSide(2, false);
    EXPECT_EQ(f.id3v1Boxes[0]->text(), QStringLiteral("Old title"));
    EXPECT_EQ(f.id3v1Genre->currentIndex(), 8);

    // An ID3v2 tag the file did not have, and a new ID3v1 title.
    f.id3v2Check->click();
    // Index 1 of the ID3v2 texts is the title, as the read-back of Id3v2Title shows.
    f.setId3v2Text(1, QStringLiteral("新标题"));
    f.id3v1Boxes[0]->setText(QStringLiteral("New title"));
    f.updateButton->click();
    Id3v2Fields read;
    readId3v2(path, read);
    EXPECT_EQ(read[Id3v2Title], QStringLiteral("新标题"));
    expectSide(2, true);

    // Undo removes the tag again and gives the block back its old title.
    f.undoButton->click();
    // Undo restores the file byte for byte: the ID3v2 tag is gone and the ID3v1 block is back as
    // it was.
    EXPECT_EQ(readFile(path), original);
    expectSide(2, false);
    EXPECT_EQ(f.id3v1Boxes[0]->text(), QStringLiteral("Old title"));

    // An update, a close, a new opening: undo goes back to that opening, not the first.
    f.id3v1Boxes[0]->setText(QStringLiteral("Second"));
    f.updateButton->click();
    const QByteArray second = readFile(path);
    // Closing hides the editor and sets its opened flag back to "0".
    f.closeButton->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.openedFlag(), QStringLiteral("0"));
    // This opening takes a new snapshot, so the next undo returns to the file as it was after the
    // "Second" update.
    m_commands->openFor(path);
    f.id3v2Check->click();
    f.setId3v2Text(2, QStringLiteral("Third"));
    f.updateButton->click();
    EXPECT_NE(readFile(path), second);
    f.undoButton->click();
    EXPECT_EQ(readFile(path), second);
}

// The frames of the opening come back with its values, also after the tag was removed.
TEST_F(TagCommandsTest, UndoGivesBackEveryFrameOfTheOpening)
{
    const QByteArray picture = QByteArray("\x89PNG picture bytes ") + QByteArray(200, '\x7F');
    // The length 13 is given explicitly because the literal holds NUL bytes that would otherwise
    // end it.
    const QByteArray apic = QByteArray("\0image/png\0\x03\0", 13) + picture;
    // sizeof minus one drops the literal's terminating NUL, leaving 4 id bytes, 4 size bytes, 2
    // flag bytes and the text.
    const char title[] = "TIT2\0\0\0\x06\0\0\0Title";
    // The frame size is written only in the last of its four size bytes, which is why the picture
    // frame must stay under 256 bytes.
    const QByteArray frames = QByteArray(title, sizeof(title) - 1) + "APIC" + QByteArray(3, '\0') +
                              char(apic.size() & 0xFF) + QByteArray(2, '\0') + apic;
    ASSERT_LT(apic.size(), 256);
    // The tag size is split into two seven-bit bytes, the low seven bits last. For example, 300
    // bytes of frames gives 300>>7 = 2 and 300&0x7F = 44, which only holds while the frames stay
    // under 16384 bytes.
    const char header[] = {
        'I', 'D', '3', 3, 0, 0, 0, 0, char(frames.size() >> 7), char(frames.size() & 0x7F)};
    const QString path = create(QByteArray(header, 10) + frames + audio(3000));

    m_commands->openFor(path);
    TagEditor &f = form();
    expectSide(2, true);
    // Unticking ID3v2 and updating writes the file without its tag.
    f.id3v2Check->click();
    f.updateButton->click();
    EXPECT_FALSE(readFile(path).startsWith("ID3")) << "the tag was removed";

    f.undoButton->click();
    Id3v2Fields read;
    readId3v2(path, read);
    EXPECT_EQ(read[Id3v2Title], QStringLiteral("Title"));
    EXPECT_TRUE(readFile(path).contains(apic)) << "the picture came back";
    expectSide(2, true);
}

TEST_F(TagCommandsTest, ALongChineseArtistIsCutToEachTagsBytes)
{
    const QString path = create(audio(2048));
    m_commands->openFor(path);
    TagEditor &f = form();
    f.id3v1Check->click();
    f.id3v2Check->click();
    // Each character counts two bytes, so 200 of them make 400.
    const QString artist = QStringLiteral("歌").repeated(200); // 400 code-page bytes
    f.id3v1Boxes[1]->setText(artist);
    f.setId3v2Text(2, artist);
    f.updateButton->click();

    Id3v1Fields v1;
    Id3v2Fields v2;
    readId3v1(path, v1);
    readId3v2(path, v2);
    // The cut falls on whole characters: 125 two-byte characters make 250 bytes for ID3v2, and 15
    // fill the 30-byte ID3v1 field.
    EXPECT_EQ(v2[Id3v2Artist], artist.left(125));
    EXPECT_EQ(v1[Id3v1Artist], artist.left(15));
    // After the update the boxes show the shortened values that were written, not what was typed.
    EXPECT_EQ(f.id3v2Text(2), artist.left(125));
    EXPECT_EQ(f.id3v1Boxes[1]->text(), artist.left(15));
}

TEST_F(TagCommandsTest, EachCopyNeedsItsSourceTickedAndTicksItsTarget)
{
    const QString path = create(audio(100));
    m_commands->openFor(path);
    TagEditor &f = form();
    const QStringList texts = {QStringLiteral("T"), QStringLiteral("A"), QStringLiteral("B"),
                               QStringLiteral("1990"), QStringLiteral("C")};
    for (int i = 0; i < 5; ++i)
        f.id3v1Boxes[size_t(i)]->setText(texts[i]);
    f.id3v1Genre->setCurrentIndex(17);

    // A copy from an unticked side changes nothing, neither the target's tick nor its texts.
    f.copyToId3v2Button->click(); // the ID3v1 box is not ticked
    expectSide(2, false);
    EXPECT_TRUE(f.id3v2Text(1).isEmpty());

    f.id3v1Check->click();
    f.copyToId3v2Button->click();
    expectSide(2, true);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(f.id3v2Text(i + 1), texts[i]) << i;
    EXPECT_EQ(f.id3v2Genre->currentIndex(), 17);
    EXPECT_EQ(readFile(path), audio(100)) << "a copy does not touch the file";

    // The mirror image, into an unticked ID3v1 side.
    f.id3v1Check->click();
    f.setId3v2Text(1, QStringLiteral("V2 title"));
    f.id3v2Genre->setCurrentIndex(3);
    f.copyToId3v1Button->click();
    expectSide(1, true);
    EXPECT_EQ(f.id3v1Boxes[0]->text(), QStringLiteral("V2 title"));
    EXPECT_EQ(f.id3v1Genre->currentIndex(), 3);
}

TEST_F(TagCommandsTest, YearBoxesTakeDigitsOnlyAndGenreBoxesNoTyping)
{
    m_commands->openFor(create(audio(100)));
    TagEditor &f = form();
    f.id3v1Check->click();
    f.id3v2Check->click();
    auto *year2 = static_cast<QLineEdit *>(f.id3v2Boxes[4]);
    for (QLineEdit *year : {f.id3v1Boxes[3], year2}) {
        SCOPED_TRACE(year->objectName().toStdString());
        // Only the digits of "1a9-8 b" are kept, giving "198".
        QTest::keyClicks(year, QStringLiteral("1a9-8 b"));
        EXPECT_EQ(year->text(), QStringLiteral("198"));
        // Backspace is swallowed at the end of the text, while Delete at the start removes the
        // first digit.
        QTest::keyClick(year, Qt::Key_Backspace);
        EXPECT_EQ(year->text(), QStringLiteral("198"));
        QTest::keyClick(year, Qt::Key_Home);
        QTest::keyClick(year, Qt::Key_Delete);
        EXPECT_EQ(year->text(), QStringLiteral("98"));
    }
    QTest::keyClick(year2, Qt::Key_End);
    // Appending "765" to "98" would make five digits; the four-character limit keeps "9876".
    QTest::keyClicks(year2, QStringLiteral("765"));
    EXPECT_EQ(year2->text(), QStringLiteral("9876")) << "at most four characters";

    for (QComboBox *genre : {f.id3v1Genre, f.id3v2Genre}) {
        genre->setCurrentIndex(0);
        // Typing a name does not choose an entry, but the arrow keys still move through the list.
        QTest::keyClicks(genre, QStringLiteral("Rock"));
        EXPECT_EQ(genre->currentIndex(), 0) << "no keyboard search";
        QTest::keyClick(genre, Qt::Key_Down);
        EXPECT_EQ(genre->currentIndex(), 1) << "the list still moves";
    }
}

TEST_F(TagCommandsTest, ThePlayingFileIsLetGoAroundTheRewrite)
{
    const QString path = create(audio(100));
    // The edited file is the one playing, so it is released before the rewrite and resumed after
    // it.
    m_current = path;
    m_commands->openFor(path);
    form().updateButton->click();
    EXPECT_EQ(m_calls, (QStringList{QStringLiteral("release"), QStringLiteral("resume")}));

    // Another file, also one whose name differs only in letter case, plays on.
    m_calls.clear();
    // Differing letter case is enough for the playing file to count as another file, so neither
    // release nor resume is called.
    m_current = m_dir.filePath(QStringLiteral("SONG.mp3"));
    form().undoButton->click();
    EXPECT_TRUE(m_calls.isEmpty());
}

TEST_F(TagCommandsTest, AFailedRewriteShowsTheMessageAndLeavesFileAndBoxes)
{
    const QByteArray old = audio(3000);
    const QString path = create(old);
    m_current = path;
    m_commands->openFor(path);
    // The new file cannot be made beside the media file (a folder holds its name).
    ASSERT_TRUE(
        QDir(m_dir.path()).mkdir(QFileInfo(path).fileName() + QLatin1String(kId3TempSuffix)));
    TagEditor &f = form();
    f.id3v1Check->click();
    f.id3v1Boxes[0]->setText(QStringLiteral("typed"));

    Shown shown;
    answerNextBox(shown);
    f.updateButton->click();
    EXPECT_EQ(shown.title, QStringLiteral("Zirbel"));
    EXPECT_EQ(shown.icon, QMessageBox::Critical);
    EXPECT_EQ(shown.text, QString::fromUtf8(kWriteId3FailedMessage));
    // On failure the file keeps its old bytes, and the typed text and the tick stay in the boxes.
    EXPECT_EQ(readFile(path), old);
    EXPECT_EQ(f.id3v1Boxes[0]->text(), QStringLiteral("typed"));
    EXPECT_TRUE(f.id3v1Check->isChecked());
    // The playing file was let go and is taken up again after the failure too.
    EXPECT_EQ(m_calls, (QStringList{QStringLiteral("release"), QStringLiteral("resume")}));
}

} // namespace
