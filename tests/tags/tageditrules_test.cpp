/*
 * Tests the tag editor's rules. fieldsForUpdate turns the editor's boxes into ID3v1 and ID3v2
 * field arrays, and fieldsForUndo does the same from a snapshot taken when the editor opened.
 * Other rules read a genre number, recognise .mp3 paths and decide which keys the year and genre
 * boxes accept. Byte limits are checked with ansiLength, which counts code-page bytes, so the
 * two-byte kZhong makes every cut land between characters.
 */
#include "platform/textcodec.h"
#include "tags/tageditrules.h"

#include <Qt>

#include <gtest/gtest.h>

using namespace zirbel::tags;
using zirbel::platform::ansiLength;

namespace {

const QString kZhong = QStringLiteral("中"); // two code-page bytes

TEST(TagEditRules, UpdateFitsEachBoxToItsBytesWithoutSplittingACharacter)
{
    EditorValues values;
    values.v1Ticked = true;
    values.v2Ticked = false;
    // An odd byte in front: a two-byte character must never be cut in half.
    const QString artist = QLatin1Char('a') + kZhong.repeated(200);
    values.v1Texts = {QStringLiteral("  Title  "), artist, QString(), QStringLiteral("199876"),
                      QStringLiteral("c")};
    values.v1Genre = 17;
    values.v2Texts[0] = QStringLiteral("12345");
    values.v2Texts[1] = QStringLiteral(" 晴天 ");
    values.v2Texts[2] = artist;
    values.v2Texts[3] = kZhong.repeated(600);
    values.v2Texts[4] = QStringLiteral("2003");
    values.v2Genre = 13;
    values.v2GenreName = QStringLiteral("Pop");

    Id3v1Fields v1;
    Id3v2Fields v2;
    // These fields are set before the call so the checks at the end can show that fieldsForUpdate
    // leaves them as they are.
    v1[Id3v1Found] = QStringLiteral("1");
    v2[Id3v2OldTagPosition] = QStringLiteral("321");
    v2[Id3v2Path] = QStringLiteral("/m/a.mp3");
    fieldsForUpdate(values, v1, v2);

    // ID3v1: trimmed, cut to 30 bytes (the year to 4) and padded with spaces.
    EXPECT_EQ(v1[Id3v1Title], QStringLiteral("Title") + QString(25, u' '));
    // 'a' takes 1 byte and 14 characters take 28 bytes, 29 in all. A 15th character would make 31
    // bytes, so it is dropped and one space pads the field to 30.
    EXPECT_EQ(v1[Id3v1Artist], QLatin1Char('a') + kZhong.repeated(14) + QLatin1Char(' '));
    EXPECT_EQ(v1[Id3v1Album], QString(30, u' '));
    // "199876" is cut to its first 4 bytes.
    EXPECT_EQ(v1[Id3v1Year], QStringLiteral("1998"));
    EXPECT_EQ(v1[Id3v1Genre], QStringLiteral("17"));
    EXPECT_EQ(v1[Id3v1Write], QStringLiteral("1"));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ansiLength(v1[size_t(i)]), i == Id3v1Year ? 4 : 30) << i;

    // ID3v2: trimmed and cut to the box's limit, never padded; the artist to 250 bytes.
    EXPECT_EQ(v2[Id3v2Track], QStringLiteral("123"));
    EXPECT_EQ(v2[Id3v2Title], QStringLiteral("晴天"));
    // 'a' plus 124 characters is 249 bytes. A 125th character would make 251, which is over 250.
    EXPECT_EQ(v2[Id3v2Artist], QLatin1Char('a') + kZhong.repeated(124));
    // 600 two-byte characters are cut to 500, which is 1000 bytes.
    EXPECT_EQ(v2[Id3v2Album], kZhong.repeated(500));
    EXPECT_EQ(v2[Id3v2Year], QStringLiteral("2003"));
    EXPECT_EQ(v2[Id3v2Comment], QString());
    // The genre is written as its number in parentheses followed by its name.
    EXPECT_EQ(v2[Id3v2Genre], QStringLiteral("(13)Pop"));
    // v2Ticked is false, so no ID3v2 tag is written. v1Ticked gives "1" above.
    EXPECT_EQ(v2[Id3v2Write], QStringLiteral("0"));
    // What the last load found stays: the rewrite needs it.
    EXPECT_EQ(v1[Id3v1Found], QStringLiteral("1"));
    EXPECT_EQ(v2[Id3v2OldTagPosition], QStringLiteral("321"));
    EXPECT_EQ(v2[Id3v2Path], QStringLiteral("/m/a.mp3"));
}

TEST(TagEditRules, UndoWritesEachTagExactlyWhenTheFileHadItAtTheOpening)
{
    TagSnapshot opening;
    // The snapshot lists the ID3v1 fields in array order: title, artist, album, year, comment,
    // genre, then two flags.
    opening.v1 = {QStringLiteral("Old"),
                  QStringLiteral("Artist"),
                  QString(),
                  QStringLiteral("1999"),
                  QString(),
                  QStringLiteral("8"),
                  QStringLiteral("1"),
                  QStringLiteral("0")};
    opening.v2[Id3v2Title] = QStringLiteral("旧标题");
    opening.v2[Id3v2Artist] = kZhong.repeated(200);
    opening.v2[Id3v2Genre] = QStringLiteral("17");
    // At opening the file had no ID3v2 tag. Undo therefore writes none, even though v2Write was
    // set to "1" below.
    opening.v2[Id3v2Found] = QStringLiteral("0");
    opening.v2[Id3v2OldTagPosition] = QStringLiteral("1");

    // The file as it is now: an ID3v2 tag added since, no ID3v1 block any more.
    Id3v1Fields v1;
    Id3v2Fields v2;
    v1[Id3v1Found] = QStringLiteral("0");
    v2[Id3v2OldTagPosition] = QStringLiteral("160");
    v2[Id3v2Write] = QStringLiteral("1");
    // The lambda turns a genre number into its name, so 17 becomes "genre17" in the result.
    fieldsForUndo(
        opening, [](int i) { return QStringLiteral("genre%1").arg(i); }, v1, v2);

    // The snapshot's fields go through the same trimming and padding as in an update.
    EXPECT_EQ(v1[Id3v1Title], QStringLiteral("Old") + QString(27, u' '));
    EXPECT_EQ(v1[Id3v1Year], QStringLiteral("1999"));
    EXPECT_EQ(v1[Id3v1Genre], QStringLiteral("8"));
    EXPECT_EQ(v1[Id3v1Write], QStringLiteral("1")) << "the file had an ID3v1 block";
    EXPECT_EQ(v2[Id3v2Write], QStringLiteral("0")) << "the file had no ID3v2 tag";
    EXPECT_EQ(v2[Id3v2Title], QStringLiteral("旧标题"));
    // 200 characters are cut to 125, which is 250 bytes, the same artist limit as in an update.
    EXPECT_EQ(v2[Id3v2Artist], kZhong.repeated(125));
    EXPECT_EQ(v2[Id3v2Genre], QStringLiteral("(17)genre17"));
    // The rewrite starts from the file as it is now.
    EXPECT_EQ(v1[Id3v1Found], QStringLiteral("0"));
    EXPECT_EQ(v2[Id3v2OldTagPosition], QStringLiteral("160"));
}

TEST(TagEditRules, GenreSelectionAndTheMp3Test)
{
    // Leading digits are read and the rest is ignored. Text that does not start with a digit gives
    // 0, and so does empty text.
    EXPECT_EQ(genreSelection(QString()), 0);
    EXPECT_EQ(genreSelection(QStringLiteral("13")), 13);
    EXPECT_EQ(genreSelection(QStringLiteral("17x")), 17);
    EXPECT_EQ(genreSelection(QStringLiteral("x17")), 0);

    const struct
    {
        const char *path;
        bool mp3;
    } paths[] = {
        {"/m/a.mp3", true},  {"/m/B.MP3", true},   {"/m/c.Mp3", true}, {".mp3", true},
        {"/m/a.wav", false}, {"/m/a.mp3 ", false}, {"/m/mp3", false},  {"", false},
    };
    for (const auto &p : paths)
        EXPECT_EQ(isMp3Path(QString::fromUtf8(p.path)), p.mp3) << p.path;
}

TEST(TagEditRules, TypingRules)
{
    // Each row gives a key, the text it produces, and whether the year box and the genre box
    // accept it. The genre box is judged by the text alone.
    const struct
    {
        int key;
        const char *text;
        bool year;
        bool genre;
    } keys[] = {
        {Qt::Key_1, "1", true, false},
        {Qt::Key_A, "a", false, false},
        {Qt::Key_Minus, "-", false, false},
        {Qt::Key_Space, " ", false, false},
        {Qt::Key_unknown, "２", false, false}, // a full-width digit is no digit here
        {Qt::Key_unknown, "年", false, false},
        {Qt::Key_Backspace, "\b", false, true},
        {Qt::Key_Delete, "\x7f", true, true},
        {Qt::Key_Left, "", true, true},
        {Qt::Key_Down, "", true, true},
        {Qt::Key_Tab, "\t", true, true},
        {Qt::Key_Return, "\r", false, true},
        {Qt::Key_V, "\x16", false, true}, // Ctrl+V: nothing is pasted into a year box
    };
    // The genre box accepts only empty or control-character text, so any printable character is
    // refused. The year box accepts ASCII digits, Delete, arrows and Tab, but not Return or
    // Ctrl+V.
    for (const auto &k : keys) {
        const QString text = QString::fromUtf8(k.text);
        EXPECT_EQ(yearBoxTakes(k.key, text), k.year) << k.text;
        EXPECT_EQ(genreBoxTakes(text), k.genre) << k.text;
    }
}

} // namespace
