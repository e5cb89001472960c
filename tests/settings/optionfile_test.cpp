/*
 * Checks OptionFile against a real option.ini in a temporary folder. Typed writes land under the
 * sections and key names of the option catalogue, with CRLF line ends. Typed reads report whether
 * the text parsed, and they fill the target only then.
 */
#include "settings/optionfile.h"

#include "support/testsupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zirbel;

namespace {

TEST(OptionFile, KeysOfTheCatalogueReachTheFileUnderTheirSectionsAndNames)
{
    QTemporaryDir dir;
    const OptionFile options = OptionFile::inFolder(dir.path() + QLatin1Char('/'));
    EXPECT_EQ(options.path(), dir.path() + QStringLiteral("/option.ini"));

    // Check is indexed, and Check[3] becomes the key Check3 under [check].
    options.writeInt(option::Check[3], 1);
    // A real with no fraction is written without a decimal part.
    options.writeReal(option::WindowLeft, 4065);
    options.writeBool(option::KeepProportions, true);
    options.write(option::SkinLogo, QStringLiteral("蓝色"));
    EXPECT_EQ(test::readFile(options.path()),
              QByteArray("[check]\r\nCheck3=1\r\n[window]\r\nleft=4065\r\nwindow=True\r\n"
                         "[skin]\r\nlogo=\xC0\xB6\xC9\xAB\r\n"));

    // The start-up reads "check"+k: the same key.
    int check = 0;
    EXPECT_TRUE(options.readInt(option::Check[3], check));
    EXPECT_EQ(check, 1);
    bool proportions = false;
    EXPECT_TRUE(options.readBool(option::KeepProportions, proportions));
    EXPECT_TRUE(proportions);
    double left = 0;
    EXPECT_TRUE(options.readReal(option::WindowLeft, left));
    EXPECT_EQ(left, 4065);
}

TEST(OptionFile, AbsentKeysReadAsZeroAndBadTextsLeaveTheTarget)
{
    QTemporaryDir dir;
    const OptionFile options = OptionFile::inFolder(dir.path() + QLatin1Char('/'));
    // A missing key reads as the text "0", so readInt on an absent key succeeds and yields 0.
    EXPECT_EQ(options.read(option::SkinLogo), QStringLiteral("0"));
    int volume = 500;
    EXPECT_TRUE(options.readInt(option::Volume, volume));
    EXPECT_EQ(volume, 0);

    options.write(option::Volume, QStringLiteral("loud"));
    volume = 500;
    // Text that is not a number makes readInt fail and leaves the target unchanged.
    EXPECT_FALSE(options.readInt(option::Volume, volume));
    EXPECT_EQ(volume, 500);
}

} // namespace
