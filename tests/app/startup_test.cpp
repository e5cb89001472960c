/*
 * Tests readCheckBoxesAndTexts, which loads the settings dialog's Check1 boxes from the [CHECK]
 * section and Text3 and Text2 from [window] seepix and [menu] count. The fixture gives each test
 * an option file path in a fresh temporary folder; only the second test writes the file.
 */
#include "app/optionfile.h"
#include "app/startup.h"
#include "shell/ui/settingsdialog.h"

#include "support/application.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zirbel;

namespace {

class LiveSettingsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { zirbel::test::ensureApplication<QApplication>(); }

    QTemporaryDir m_dir;
    OptionFile m_options = OptionFile::inFolder(m_dir.path() + QLatin1Char('/'));
};

TEST_F(LiveSettingsTest, WithoutASettingsFileEveryBoxIsClearedAndTheStripWidthShowsZero)
{
    SettingsDialog settings;
    // Every box is checked first, so the test shows that a missing file clears them.
    for (QCheckBox *box : settings.Check1)
        box->setChecked(true);
    readCheckBoxesAndTexts(m_options, settings);
    for (QCheckBox *box : settings.Check1)
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    EXPECT_EQ(settings.Text3->text(), QStringLiteral("0"));
}

TEST_F(LiveSettingsTest, EachBoxTakesItsOwnKeyAndIgnoresValuesItCannotShow)
{
    // The lowercase check1 still sets box 1, so key names are matched without regard to case.
    ASSERT_TRUE(test::writeFile(m_options.path(), "[CHECK]\r\n"
                                                  "check1=1\r\n"
                                                  "Check3=\r\n"    // empty: cleared
                                                  "Check4=abc\r\n" // not a number: kept
                                                  "Check5=2\r\n"   // no such state: kept
                                                  "Check8=1\r\n"
                                                  "[window]\r\nseepix=50\r\n"
                                                  "[menu]\r\ncount=25\r\n"));
    SettingsDialog settings;
    // Boxes 3 to 5 start checked: the empty Check3 clears its box, while abc and 2 leave theirs as
    // they were.
    settings.Check1[3]->setChecked(true);
    settings.Check1[4]->setChecked(true);
    settings.Check1[5]->setChecked(true);
    readCheckBoxesAndTexts(m_options, settings);

    // True at 1 (check1=1), 4 and 5 (kept) and 8 (Check8=1); boxes with no key stay clear.
    const bool expected[10] = {false, true, false, false, true, true, false, false, true, false};
    for (size_t k = 0; k < 10; ++k)
        EXPECT_EQ(settings.Check1[k]->isChecked(), expected[k]) << "Check1(" << k << ")";
    EXPECT_EQ(settings.Text3->text(), QStringLiteral("50"));
    EXPECT_EQ(settings.Text2->text(), QStringLiteral("25"));
}

} // namespace
