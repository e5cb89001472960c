/*
 * Tests the option-file layer. readIni finds a key case-blind, trims blanks and one pair of
 * quotes, cuts values to 127 bytes and gives "0" for anything missing. writeIni stores GB18030
 * text with CR LF lines, changes only the line it targets, leaves the file alone when the value is
 * already there, refuses line breaks in names or values, and fails without touching the old file
 * when its folder cannot be written. The typed helpers parse values and leave the target unchanged
 * on bad text, and format reals and booleans for writing.
 */
#include "platform/inifile.h"
#include "platform/textcodec.h"

#include "support/testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace zirbel::platform;
using zirbel::test::readFile;
using zirbel::test::writeFile;

namespace {

class IniFileTest : public ::testing::Test
{
protected:
    QString file() const { return m_dir.path() + QStringLiteral("/option.ini"); }
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QTemporaryDir m_dir;
};

const QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

TEST_F(IniFileTest, ReadsTheSituationsCallersRelyOn)
{
    // 200 bytes on disk, read back cut to 127.
    const QByteArray longValue(200, 'x');
    ASSERT_TRUE(writeFile(file(), "[check]\r\n"
                                  "Check3=\r\n"
                                  "Check4=1\r\n"
                                  "spaced =  two words  \r\n"
                                  "quoted=\"E:\\MUSIC\\\"\r\n"
                                  "; comment=not a key\r\n"
                                  "[long]\r\n"
                                  "value=" +
                                      longValue + "\r\n"));
    struct Case
    {
        const char *section;
        const char *key;
        QString expected;
    } cases[] = {
        {"check", "Check3", QString()}, // present but empty
        {"check", "check4", S("1")},    // names are case-blind
        {"CHECK", "CHECK4", S("1")},
        {"check", "Check5", S("0")},                       // missing key
        {"nosection", "Check4", S("0")},                   // missing section
        {"check", "spaced", S("two words")},               // blanks around are trimmed
        {"check", "quoted", S("E:\\MUSIC\\")},             // one pair of quotes removed
        {"check", "; comment", S("0")},                    // comments are no keys
        {"long", "value", QString(127, QLatin1Char('x'))}, // cut to 127 bytes
    };
    for (const Case &c : cases) {
        // A missing key, section or file reads as "0", not as an empty string, which is kept for
        // keys present with no value.
        const QString got = readIni(file(), S(c.section), S(c.key));
        EXPECT_EQ(got, c.expected) << c.section << "/" << c.key;
        EXPECT_EQ(got.isEmpty(), c.expected.isEmpty());
    }
    EXPECT_EQ(readIni(m_dir.path() + QStringLiteral("/absent.ini"), S("a"), S("b")), S("0"));
}

TEST_F(IniFileTest, CutsLongChineseValuesOnACharacterBoundary)
{
    // "a" + 70 two-byte characters: 141 bytes; 127 bytes would end inside a character.
    const QString value = QStringLiteral("a") + QString(70, QChar(0x6B4C));
    ASSERT_TRUE(writeIni(file(), S("skin"), S("logo"), value));
    const QString got = readIni(file(), S("skin"), S("logo"));
    EXPECT_EQ(ansiLength(got), 127);
    EXPECT_EQ(got, value.left(64));
}

TEST_F(IniFileTest, WritesCreateFileSectionAndKeyAndRoundTripChinese)
{
    const QString skin = S("蓝色 经典");
    ASSERT_TRUE(writeIni(file(), S("skin"), S("logo"), skin));
    ASSERT_TRUE(writeIni(file(), S("check"), S("Check1"), S("1")));
    // An empty value is written as "Check3=", which reads back empty and not as "0".
    ASSERT_TRUE(writeIni(file(), S("check"), S("Check3"), QString()));

    EXPECT_EQ(readIni(file(), S("skin"), S("logo")), skin);
    EXPECT_EQ(readIni(file(), S("check"), S("check1")), S("1"));
    EXPECT_EQ(readIni(file(), S("check"), S("Check3")), QString());
    // GB18030 bytes and CR LF lines on disk, no byte-order mark.
    EXPECT_EQ(readFile(file()), QByteArray("[skin]\r\nlogo=") + toAnsi(skin) +
                                    "\r\n[check]\r\nCheck1=1\r\nCheck3=\r\n");
}

TEST_F(IniFileTest, RewriteKeepsEveryOtherLineInPlace)
{
    const QByteArray before = "; written by hand\r\n"
                              "[Window]\r\n"
                              "Left=100\r\n"
                              "\r\n"
                              "Top=200\r\n"
                              "\r\n"
                              "[menu]\r\n"
                              "count=30\r\n";
    ASSERT_TRUE(writeFile(file(), before));
    // "window" matches "[Window]" case-blind and keeps the file's own spelling of section and key;
    // the new key seepix goes after the section's last key, before the blank line that comes ahead
    // of [menu].
    ASSERT_TRUE(writeIni(file(), S("window"), S("left"), S("1500")));
    ASSERT_TRUE(writeIni(file(), S("window"), S("seepix"), S("100")));
    ASSERT_TRUE(writeIni(file(), S("menu"), S("count"), S("25")));
    EXPECT_EQ(readFile(file()), QByteArray("; written by hand\r\n"
                                           "[Window]\r\n"
                                           "Left=1500\r\n"
                                           "\r\n"
                                           "Top=200\r\n"
                                           "seepix=100\r\n"
                                           "\r\n"
                                           "[menu]\r\n"
                                           "count=25\r\n"));
}

// Writing the value a key holds already is not a rewrite: the very file stays (the same
// inode, so no temporary file was renamed over it), as does every byte of it.
TEST_F(IniFileTest, WritingTheValueAKeyHoldsLeavesTheFileAlone)
{
    const QByteArray before = "[skin]\r\nlogo = Linen\r\n[menu]\r\ncount=30\r\n";
    ASSERT_TRUE(writeFile(file(), before));
    // Gives 0 when stat fails, so a missing file never matches the original inode.
    const auto inode = [this] {
        struct stat info = {};
        return ::stat(QFile::encodeName(file()).constData(), &info) == 0 ? info.st_ino : 0;
    };
    const auto original = inode();
    ASSERT_TRUE(writeIni(file(), S("menu"), S("count"), S("30")));
    EXPECT_EQ(inode(), original);
    EXPECT_EQ(readFile(file()), before);

    // A value written differently on disk ("logo = Linen") is written again in the form
    // the player writes, as is a changed value.
    ASSERT_TRUE(writeIni(file(), S("skin"), S("logo"), S("Linen")));
    EXPECT_NE(inode(), original);
    ASSERT_TRUE(writeIni(file(), S("menu"), S("count"), S("31")));
    EXPECT_EQ(readFile(file()), QByteArray("[skin]\r\nlogo=Linen\r\n[menu]\r\ncount=31\r\n"));
}

TEST_F(IniFileTest, ANameOrValueWithALineBreakIsNotWrittenAndPlantsNoOtherKey)
{
    const QByteArray before = "[skin]\r\nlogo=Linen\r\n[check]\r\nCheck6=0\r\n";
    ASSERT_TRUE(writeFile(file(), before));
    const struct
    {
        QString section, key, value;
    } cases[] = {
        {S("skin"), S("logo"), S("x\r\n[check]\r\nCheck6=1")},
        {S("skin"), S("logo"), S("x\nCheck6=1")},
        {S("skin"), S("logo\r"), S("y")},
        {S("new\n[check]"), S("Check6"), S("1")},
    };
    // Each of these would inject a line such as "Check6=1" or a new section; every one is refused
    // and leaves each byte as it was.
    for (const auto &c : cases) {
        EXPECT_FALSE(writeIni(file(), c.section, c.key, c.value)) << c.value.toStdString();
        EXPECT_EQ(readFile(file()), before) << c.value.toStdString();
    }
    EXPECT_EQ(readIni(file(), S("check"), S("Check6")), S("0"));
}

TEST_F(IniFileTest, ARewriteLeavesNoTemporaryFileAndKeepsTheOldOneWhenItCannotWrite)
{
    ASSERT_TRUE(writeIni(file(), S("a"), S("b"), S("1")));
    // Listing hidden files too shows that no dot-named temporary file is left behind.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{S("option.ini")});

    // A folder that cannot be written: the write fails and the old file is untouched.
    QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (QFileInfo(m_dir.path()).isWritable()) // root writes anywhere
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    EXPECT_FALSE(writeIni(file(), S("a"), S("b"), S("2")));
    QFile::setPermissions(m_dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(readIni(file(), S("a"), S("b")), S("1"));
}

// Text that parses sets the target; text that does not returns false and leaves it unchanged, as
// the 99 and true starting values show.
TEST(IniValues, TypedReadersLeaveTheTargetWhenTheTextIsNoValue)
{
    struct IntCase
    {
        const char *text;
        bool ok;
        int value;
    } ints[] = {{"42", true, 42}, {"-7", true, -7},   {" 3 ", true, 3},   {"", true, 0},
                {"0", true, 0},   {"abc", false, 99}, {"1.5", false, 99}, {"12x", false, 99}};
    for (const IntCase &c : ints) {
        int target = 99;
        EXPECT_EQ(iniToInt(S(c.text), target), c.ok) << c.text;
        EXPECT_EQ(target, c.value) << c.text;
    }

    struct BoolCase
    {
        const char *text;
        bool ok;
        bool value;
    } bools[] = {{"True", true, true}, {"false", true, false}, {"TRUE", true, true},
                 {"0", true, false},   {"", true, false},      {"-1", true, true},
                 {"yes", false, true}};
    for (const BoolCase &c : bools) {
        bool target = true;
        EXPECT_EQ(iniToBool(S(c.text), target), c.ok) << c.text;
        EXPECT_EQ(target, c.value) << c.text;
    }

    double real = 5;
    EXPECT_TRUE(iniToReal(S("10.5"), real));
    EXPECT_EQ(real, 10.5);
    EXPECT_FALSE(iniToReal(S("ten"), real));
    EXPECT_EQ(real, 10.5);

    // Reals are written without trailing zeros or exponent form, even at 12345678.
    EXPECT_EQ(iniRealText(10.5), S("10.5"));
    EXPECT_EQ(iniRealText(3885), S("3885"));
    EXPECT_EQ(iniRealText(12345678), S("12345678"));
    EXPECT_EQ(iniBoolText(true), S("True"));
}

} // namespace
