// The lyric window with its commands on real files: lyric.rml, LRC files and option.ini in
// a temporary program folder.
#include "lyrics/ui/lyriccommands.h"

#include "lyrics/lyricappearance.h"
#include "lyrics/ui/lyricwindow.h"
#include "menus/ui/menubuilder.h"
#include "platform/inifile.h"
#include "platform/textcodec.h"
#include "settings/optionfile.h"
#include "support/application.h"
#include "support/modalanswer.h"
#include "support/testsupport.h"
#include "windowing/ui/stacking.h"
#include "windowing/ui/trayicons.h"
#include "windowing/ui/windowstyle.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

using namespace zirbel;
using zirbel::test::readFile;
using zirbel::test::whenModal;
using zirbel::test::writeFile;

namespace {

// Three distinct colours let each check tell whether the window used the foreground, the highlight
// or the background setting.
const lyrics::ColorRef kFore = lyrics::colorRef(0xC0, 0xC0, 0xC0);
const lyrics::ColorRef kNow = lyrics::colorRef(0xFF, 0xD0, 0x40);
const lyrics::ColorRef kBack = lyrics::colorRef(0x10, 0x10, 0x20);

class LyricCommandsTest : public ::testing::Test
{
protected:
    // Widgets need a QApplication, which is created once for the whole suite.
    static void SetUpTestSuite() { zirbel::test::ensureApplication<QApplication>(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The media file only needs to exist, because pruning removes associations whose files are
        // missing.
        ASSERT_TRUE(writeFile(m_song, "ID3"));
        // The lyric has a title, a singer and three timed lines, and the second line has no
        // hundredths.
        ASSERT_TRUE(writeFile(m_lrc, zirbel::platform::toAnsi(QStringLiteral(
                                         "[ti:晴天]\r\n[ar:歌手]\r\n[00:01.00]第一句\r\n"
                                         "[00:05]第二句\r\n[00:09.50]第三句\r\n"))));
        // lyric.rml associates the song with this lyric on one CRLF line.
        ASSERT_TRUE(writeFile(m_dir.filePath(QStringLiteral("lyric.rml")),
                              zirbel::platform::toAnsi(m_song + u'|' + m_lrc) + "\r\n"));
        // The three colours and a size of 12 go into option.ini before the commands are built, so
        // the first show reads them.
        for (const auto &[key, value] :
             {std::pair{"forecolor", kFore}, {"nowcolor", kNow}, {"backcolor", kBack}})
            zirbel::platform::writeIni(m_options.path(), QStringLiteral("lyric"),
                                       QLatin1String(key), lyrics::colorText(value));
        zirbel::platform::writeIni(m_options.path(), QStringLiteral("lyric"),
                                   QStringLiteral("fontsize"), QStringLiteral("12"));
        // Each getter in Needs reads a fixture member at the time it is called. A test can
        // therefore change m_media, m_now, m_tagLyric or m_trayAvailable before showlyric or tick,
        // and the commands see the new value.
        m_commands = std::make_unique<LyricCommands>(LyricCommands::Needs{
            m_dir.filePath(QStringLiteral("lyric.rml")), m_options, [this] { return m_media; },
            [this] { return m_now; }, m_stacking, m_trays, &m_showlyric, [] { return QIcon(); },
            lyrics::LyricSearch{{},
                                [this](const QString &) {
                                    return m_tagLyric;
                                }},
            [this] {
                return m_trayAvailable;
            }});
        // The editor hook only records the path and reports success, which lets the tests check
        // which file would be edited.
        m_commands->openInEditor = [this](const QString &path) {
            m_edited = path;
            return true;
        };
        // The stacking entry finds the lyric window and asks the lyrictop item whether the window
        // should stay on top; the always-on-top test relies on this.
        m_stacking.add({[this]() -> QWidget * { return m_commands->existing(); },
                        [this] {
                            return item(QStringLiteral("lyrictop"))->isChecked();
                        }});
    }

    LyricWindow &window() { return m_commands->lyricWindow(); }
    QAction *item(const QString &name) { return menus::findItem(window().lyricMenu, name); }

    // Where the highlighted label's middle sits, from the top of the window.
    int highlightedMiddle()
    {
        // Label positions are relative to the content strip, whose own y is relative to the
        // window, so both offsets are added.
        LyricWindow &w = window();
        const LyricLabel *label = w.labels[std::size_t(w.highlightedIndex())].get();
        return w.contentStrip->y() + label->y() + label->height() / 2;
    }

    QStringList labelTexts()
    {
        QStringList texts;
        for (const auto &label : window().labels)
            texts << label->text();
        return texts;
    }

    // m_dir is declared first because the members below are initialised from its paths, and
    // members are initialised in declaration order.
    QTemporaryDir m_dir;
    QString m_song = m_dir.filePath(QStringLiteral("晴天.mp3"));
    // Named unlike the song: only its association in lyric.rml makes it the song's lyric.
    QString m_lrc = m_dir.filePath(QStringLiteral("我的歌词.lrc"));
    OptionFile m_options{m_dir.filePath(QStringLiteral("option.ini"))};
    QString m_media = m_song;
    // The position is given as mm:ss text, in the same form the steps below pass to tick.
    QString m_now = QStringLiteral("00:00");
    bool m_trayAvailable = true;
    windowing::Stacking m_stacking;
    windowing::TrayIcons m_trays;
    QAction m_showlyric{QStringLiteral("歌词SHOW")};
    // What the medium's tags hold.
    std::optional<QString> m_tagLyric;
    // The file the editor was asked to open.
    QString m_edited;
    // Declared last, so it is destroyed first, before the options, stacking, tray icons and action
    // it was given.
    std::unique_ptr<LyricCommands> m_commands;
};

TEST_F(LyricCommandsTest, ShowLoadsTheLyricWithItsLookAndLaysTheLinesOut)
{
    // showlyric looks m_song up in lyric.rml, loads the associated LRC file and reads the look
    // from option.ini.
    m_commands->showlyric();
    LyricWindow &w = window();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.shownFlag, QStringLiteral("1"));
    EXPECT_FALSE(m_showlyric.isVisible());
    EXPECT_TRUE(m_trays.hasIcon(&w));
    EXPECT_TRUE(w.timer->isActive());

    // The first label is the header, with title and singer joined by five dashes; the line labels
    // have their time tags stripped.
    EXPECT_EQ(labelTexts(), (QStringList{QStringLiteral("晴天-----歌手"), QStringLiteral("第一句"),
                                         QStringLiteral("第二句"), QStringLiteral("第三句")}));
    // Separately from the header, the sheet keeps the three timed lines.
    EXPECT_EQ(m_commands->sheet().lines.size(), 3);
    EXPECT_EQ(w.normalColor(), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(w.highlightColor(), QColor(0xFF, 0xD0, 0x40));
    EXPECT_EQ(w.backColor(), QColor(0x10, 0x10, 0x20));
    // The background colour reaches the client surface's palette, not only the colour the window
    // stores.
    EXPECT_EQ(w.clientSurface->palette().color(QPalette::Window), QColor(0x10, 0x10, 0x20));
    EXPECT_EQ(w.labelFont().pointSizeF(), 12);

    // Header at 300 twips, lines at 200; line 1 360 twips below the header's bottom, the
    // others 100 below the line before (15 twips a pixel here).
    const double tpp = 1440.0 / w.logicalDpiY();
    const LyricLabel *header = w.labels[0].get();
    EXPECT_EQ(header->pos(), QPoint(int(std::lround(300 / (1440.0 / w.logicalDpiX()))), 0));
    const int h = header->height();
    EXPECT_NEAR(w.labels[1]->y(), (h * tpp + 360) / tpp, 1);
    EXPECT_NEAR(w.labels[2]->y() - w.labels[1]->y(), h + 100 / tpp, 1);
    EXPECT_NEAR(w.labels[3]->y() - w.labels[2]->y(), h + 100 / tpp, 1);
    // The strip is tall enough for scrolling to bring the last line to the window's middle.
    EXPECT_GE(w.contentStrip->height(), w.labels[3]->y() + h + w.height() - 1)
        << "the last line can reach the centre";
}

TEST_F(LyricCommandsTest, TicksHighlightAndCentreTheCurrentLine)
{
    m_commands->showlyric();
    LyricWindow &w = window();
    // The highlighted line shows the opposite of the regular boldness, so the checks compare
    // against the header's boldness instead of a fixed value.
    const bool regularBold = w.labels[0]->isBold();
    // Each step gives a time and the label expected to be highlighted. Before the first line's
    // time, label 1 is already highlighted. Between two lines the earlier one stays highlighted,
    // and past the last line the last one stays. Going back in time moves the highlight back.
    struct
    {
        const char *now;
        int label;
    } steps[] = {{"00:00", 1}, {"00:05", 2}, {"00:07", 2},
                 {"00:09", 3}, {"03:00", 3}, {"00:01", 1}};
    for (const auto &step : steps) {
        SCOPED_TRACE(step.now);
        m_now = QString::fromLatin1(step.now);
        m_commands->tick();
        // The position is checked only after settle, while the highlight index is checked straight
        // after that.
        w.settle();
        ASSERT_EQ(w.highlightedIndex(), step.label);
        for (int i = 1; i < 4; ++i) {
            const LyricLabel *label = w.labels[std::size_t(i)].get();
            const bool current = i == step.label;
            EXPECT_EQ(label->textColor(), current ? w.highlightColor() : w.normalColor()) << i;
            EXPECT_EQ(label->isBold(), current != regularBold) << i;
        }
        // The middle of the highlighted label must be within a pixel of the window's middle.
        EXPECT_NEAR(highlightedMiddle(), w.height() / 2, 1);
    }
}

TEST_F(LyricCommandsTest, ShiftsMoveTheHighlightAndRefreshBringsTheFileBack)
{
    m_commands->showlyric();
    LyricWindow &w = window();
    m_now = QStringLiteral("00:04");
    m_commands->tick();
    EXPECT_EQ(w.highlightedIndex(), 1);
    item(QStringLiteral("lyricprew"))->trigger();
    m_commands->tick();
    EXPECT_EQ(w.highlightedIndex(), 2) << "line 2 now starts at 00:04";
    // A changed time keeps the form it was read in: [00:05] becomes [00:04], with no hundredths
    // added.
    EXPECT_EQ(w.timedLines.at(1), QStringLiteral("[00:04]第二句"));
    EXPECT_EQ(w.labels[2]->text(), QStringLiteral("第二句")) << "labels keep their texts";

    item(QStringLiteral("lyricprew"))->trigger();
    item(QStringLiteral("lyricprew"))->trigger();
    EXPECT_EQ(w.timedLines,
              (QStringList{QStringLiteral("[00:00.00]第一句"), QStringLiteral("[00:02]第二句"),
                           QStringLiteral("[00:06.50]第三句")}));
    item(QStringLiteral("lyricback"))->trigger();
    EXPECT_EQ(w.timedLines.at(0), QStringLiteral("[00:01.00]第一句"));
    // lyricref rereads the lyric file, which brings back the times it holds.
    item(QStringLiteral("lyricref"))->trigger();
    EXPECT_EQ(w.timedLines,
              (QStringList{QStringLiteral("[00:01.00]第一句"), QStringLiteral("[00:05]第二句"),
                           QStringLiteral("[00:09.50]第三句")}));
}

TEST_F(LyricCommandsTest, WithoutAnAssociationTheBannerScrolls)
{
    // other.mp3 exists but lyric.rml has no entry for it, so the banner built from its base name
    // is shown.
    m_media = m_dir.filePath(QStringLiteral("other.mp3"));
    ASSERT_TRUE(writeFile(m_media, "ID3"));
    m_commands->showlyric();
    LyricWindow &w = window();
    EXPECT_FALSE(w.associated());
    ASSERT_EQ(w.labels.size(), 1u);
    EXPECT_EQ(w.labels[0]->text(), QStringLiteral("  ***  other  ***  other  ***  "));

    // Each tick moves the banner 100 twips to the left, which is about 6.7 px at 96 dpi.
    const double tpp = 1440.0 / w.logicalDpiX();
    int previous = w.labels[0]->x();
    m_commands->tick();
    w.settle();
    EXPECT_NEAR(w.labels[0]->x(), previous - 100 / tpp, 1);
    EXPECT_NEAR(w.contentStrip->y() + w.labels[0]->height() / 2, w.height() / 2, 1);
    // It leaves on the left and comes back at the right edge.
    bool wrapped = false;
    // The banner gets up to 200 ticks to wrap; a move to the right marks the wrap.
    for (int i = 0; i < 200 && !wrapped; ++i) {
        previous = w.labels[0]->x();
        m_commands->tick();
        w.settle();
        wrapped = w.labels[0]->x() > previous;
    }
    ASSERT_TRUE(wrapped);
    // After wrapping, the banner starts at the right edge, and before the wrap its right end was
    // within one step of the left edge.
    EXPECT_EQ(w.labels[0]->x(), w.width());
    EXPECT_LE(previous + w.labels[0]->width(), 100 / tpp + 1);

    w.resize(w.width() + 40, w.height());
    // A resize puts the banner back at its start, 300 twips from the left.
    EXPECT_EQ(w.labels[0]->x(), int(std::lround(300 / tpp))) << "a resize brings it back";

    m_media.clear();
    // With no media, reloadLyric shows the banner built from the window's name.
    m_commands->reloadLyric();
    EXPECT_EQ(w.labels[0]->text(),
              QStringLiteral("  ***  Zirbel_歌词SHOW  ***  Zirbel_歌词SHOW  ***"));
}

TEST_F(LyricCommandsTest, TheAssociationDialogOffersLyricFilesAndTakesTheChosenOne)
{
    m_media = m_dir.filePath(QStringLiteral("other.mp3"));
    ASSERT_TRUE(writeFile(m_media, "ID3"));
    m_commands->showlyric();
    ASSERT_FALSE(window().associated());
    QStringList offered;
    // whenModal runs the handler on the modal widget that opens next, here the file dialog from
    // lyricrelat; it records the title and filter before it picks the lyric.
    whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        offered << dialog->windowTitle() << zirbel::test::filterBox(dialog);
        dialog->selectFile(m_lrc);
        static_cast<QDialog *>(dialog)->accept(); // the file dialog's own accept is protected
    });
    item(QStringLiteral("lyricrelat"))->trigger();
    EXPECT_EQ(offered, (QStringList{QStringLiteral("请选择要关联的歌词文件"),
                                    QStringLiteral("歌词文件(*.lrc)")}));
    // Accepting the choice associates the lyric and loads it at once, so label 1 shows the lyric's
    // first line.
    EXPECT_TRUE(window().associated());
    EXPECT_EQ(labelTexts().value(1), QStringLiteral("第一句"));
}

TEST_F(LyricCommandsTest, AnAssociatedLyricWithoutLinesHighlightsTheHeader)
{
    // With only headers and no timed lines, the header label is the only one that can be
    // highlighted.
    ASSERT_TRUE(writeFile(m_lrc, "[ti:T]\r\n[ar:A]\r\n"));
    m_commands->showlyric();
    LyricWindow &w = window();
    ASSERT_TRUE(w.associated());
    const bool bold = w.labels[0]->isBold();
    m_commands->tick();
    EXPECT_EQ(w.highlightedIndex(), 0);
    EXPECT_EQ(w.labels[0]->textColor(), w.highlightColor());
    // With no line to move to, the header blinks by flipping its boldness on each tick.
    EXPECT_NE(w.labels[0]->isBold(), bold);
    m_commands->tick();
    EXPECT_EQ(w.labels[0]->isBold(), bold) << "its boldness changes on every tick";
}

TEST_F(LyricCommandsTest, CloseSavesTheListAndCancelWaitsForIt)
{
    m_commands->showlyric();
    LyricWindow &w = window();
    // lyriccancel removes the association from the list in memory, and the window falls back to
    // the banner.
    item(QStringLiteral("lyriccancel"))->trigger();
    EXPECT_FALSE(w.associated());
    EXPECT_EQ(w.labels.size(), 1u);
    const QString rml = m_dir.filePath(QStringLiteral("lyric.rml"));
    EXPECT_FALSE(readFile(rml).isEmpty()) << "cancel writes nothing";

    // The window system's close gesture runs the close command.
    w.close();
    // Closing writes the list, now without the cancelled entry, so lyric.rml ends up empty; the
    // show action comes back and the tray icon goes.
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.shownFlag, QStringLiteral("0"));
    EXPECT_TRUE(m_showlyric.isVisible());
    EXPECT_FALSE(m_trays.hasIcon(&w));
    EXPECT_TRUE(readFile(rml).isEmpty());
}

TEST_F(LyricCommandsTest, CloseWritesTheAssociationsInTheCodePageWithCrLf)
{
    const QString second = m_dir.filePath(QStringLiteral("雨.mp3"));
    ASSERT_TRUE(writeFile(second, "ID3"));
    // The file mixes CRLF with a lone LF and repeats its first entry at the end.
    ASSERT_TRUE(
        writeFile(m_dir.filePath(QStringLiteral("lyric.rml")),
                  zirbel::platform::toAnsi(m_song + u'|' + m_lrc + QStringLiteral("\r\n") + second +
                                           u'|' + m_lrc + QStringLiteral("\n") + m_song + u'|' +
                                           m_lrc + QStringLiteral("\r\n"))));
    m_commands->showlyric();
    // Quitting saves the list: the duplicate is gone and every line ends in CRLF.
    item(QStringLiteral("lyricquit"))->trigger();
    EXPECT_EQ(readFile(m_dir.filePath(QStringLiteral("lyric.rml"))),
              zirbel::platform::toAnsi(m_song + u'|' + m_lrc + QStringLiteral("\r\n") + second +
                                       u'|' + m_lrc + QStringLiteral("\r\n")));
}

TEST_F(LyricCommandsTest, InformationBoxAndEditor)
{
    m_commands->showlyric();
    QString shown;
    whenModal([&shown](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("歌词关联信息"));
        shown = box->text();
        box->accept();
    });
    item(QStringLiteral("lyricinfo"))->trigger();
    // The info box gives the media path and the lyric path on two lines separated by CRLF.
    EXPECT_EQ(shown,
              QStringLiteral("媒体文件:") + m_song + QStringLiteral("\r\n歌词路径:") + m_lrc);
    item(QStringLiteral("Lyricedit"))->trigger();
    EXPECT_EQ(m_edited, m_lrc);

    // After the cancel there is no lyric path, so the editor hook is never called and the info box
    // shows the not-associated text.
    item(QStringLiteral("lyriccancel"))->trigger();
    m_edited.clear();
    item(QStringLiteral("Lyricedit"))->trigger();
    EXPECT_TRUE(m_edited.isEmpty()) << "nothing to edit without an association";
    // This handler closes the box instead of accepting it, and the text must be captured in either
    // case.
    whenModal([&shown](QWidget *modal) {
        shown = qobject_cast<QMessageBox *>(modal)->text();
        modal->close();
    });
    item(QStringLiteral("lyricinfo"))->trigger();
    EXPECT_EQ(shown, QStringLiteral("媒体文件:") + m_song +
                         QStringLiteral("\r\n歌词路径:未关联歌词文件或文件路径错误!"));
}

TEST_F(LyricCommandsTest, FontAndColourDialogsWriteTheLyricKeys)
{
    m_commands->showlyric();
    LyricWindow &w = window();
    // A face the dialog lists with a bold style, at a size it offers.
    QFont bold(QStringLiteral("DejaVu Sans"), 14);
    bold.setBold(true);
    // The font dialog's handler arms the next handler, because lyricfont follows the font dialog
    // with a colour dialog for the text colour.
    whenModal([bold](QWidget *modal) {
        auto *dialog = qobject_cast<QFontDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->setCurrentFont(bold);
        dialog->accept();
        whenModal([](QWidget *next) {
            auto *colors = qobject_cast<QColorDialog *>(next);
            ASSERT_NE(colors, nullptr);
            colors->setCurrentColor(QColor(0x11, 0x22, 0x33));
            colors->accept();
        });
    });
    item(QStringLiteral("lyricfont"))->trigger();
    const auto written = [this](const char *key) {
        return zirbel::platform::readIni(m_options.path(), QStringLiteral("lyric"),
                                         QLatin1String(key));
    };
    EXPECT_EQ(written("fontbold"), QStringLiteral("True"));
    EXPECT_EQ(written("fontname"), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(written("fontsize"), QStringLiteral("14"));
    // The text colour (0x11, 0x22, 0x33) is written as the BGR value 0x332211.
    EXPECT_EQ(written("forecolor"), QString::number(0x332211));
    EXPECT_EQ(w.normalColor(), QColor(0x11, 0x22, 0x33));
    m_now = QStringLiteral("00:05");
    m_commands->tick();
    // At 00:05 label 2 is highlighted; because the font is bold, the highlight makes label 2
    // regular while label 1 keeps the bold font.
    EXPECT_FALSE(w.labels[2]->isBold()) << "with a bold font the highlighted line is regular";
    EXPECT_TRUE(w.labels[1]->isBold());

    // A cancelled colour dialog keeps the colour, and the setting is written all the same:
    // the key emptied first, the colour the window shows comes back into it.
    ASSERT_TRUE(zirbel::platform::writeIni(m_options.path(), QStringLiteral("lyric"),
                                           QStringLiteral("nowcolor"), QString()));
    ASSERT_EQ(written("nowcolor"), QString());
    whenModal([](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); });
    // Cancelling keeps kNow as the highlight colour and still writes it, which refills the emptied
    // key.
    item(QStringLiteral("lyricfontcolor"))->trigger();
    EXPECT_EQ(written("nowcolor"), lyrics::colorText(kNow));
    whenModal([](QWidget *modal) {
        auto *colors = qobject_cast<QColorDialog *>(modal);
        ASSERT_NE(colors, nullptr);
        colors->setCurrentColor(QColor(0, 0, 0xFF));
        colors->accept();
    });
    item(QStringLiteral("lyricbackcolor"))->trigger();
    // Pure blue is written as 16711680 and also applied to the client surface's palette.
    EXPECT_EQ(written("backcolor"), QStringLiteral("16711680"));
    EXPECT_EQ(w.clientSurface->palette().color(QPalette::Window), QColor(0, 0, 0xFF));
}

TEST_F(LyricCommandsTest, AlwaysOnTopSurvivesADialogAndHideKeepsTheIcon)
{
    m_commands->showlyric();
    LyricWindow &w = window();
    // lyrictop sets the stay-on-top flag, and the stacking entry added in SetUp reads that item's
    // checked state.
    item(QStringLiteral("lyrictop"))->trigger();
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    bool topDuringDialog = true;
    whenModal([&](QWidget *modal) {
        topDuringDialog = w.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        modal->close();
    });
    // While the about box is up the window leaves the stay-on-top band, and it returns to the band
    // once the box closes.
    item(QStringLiteral("lyricabout"))->trigger();
    EXPECT_FALSE(topDuringDialog) << "out of the band while the box shows";
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    item(QStringLiteral("lyrictop"))->trigger();
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    // lyricmin hides the window but keeps shownFlag at 1 and keeps the tray icon, which a left
    // click then uses to bring the window back.
    item(QStringLiteral("lyricmin"))->trigger();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.shownFlag, QStringLiteral("1"));
    EXPECT_TRUE(m_trays.hasIcon(&w));
    emit m_trays.message(&w, windowing::TrayIcons::LeftUp);
    EXPECT_TRUE(w.isVisible()) << "a click on its icon brings it back";
}

// The text of the message box the item shows, closed at once.
QString boxTextOf(QAction *item, QString *caption = nullptr)
{
    // The handler is armed before the trigger so that it is waiting when the box opens; when
    // caption is given, it receives the box's title.
    QString shown;
    whenModal([&shown, caption](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_NE(box, nullptr);
        shown = box->text();
        if (caption)
            *caption = box->windowTitle();
        box->accept();
    });
    item->trigger();
    return shown;
}

TEST_F(LyricCommandsTest, ALyricFileFoundByTheNameIsShownAsAnAssociatedOneAndNeverSaved)
{
    m_media = m_dir.filePath(QStringLiteral("雨.mp3"));
    ASSERT_TRUE(writeFile(m_media, "ID3"));
    // This lyric sits beside the media with the same base name and an upper-case extension; it
    // uses LF line ends, has no [ti:] line and is not in lyric.rml.
    const QString found = m_dir.filePath(QStringLiteral("雨.LRC"));
    ASSERT_TRUE(writeFile(
        found, zirbel::platform::toAnsi(QStringLiteral("[ar:歌手]\n[00:02]雨一\n[00:06]雨二\n"))));
    // lyric.rml is read before the show so that its bytes can be compared after the quit.
    const QByteArray rml = readFile(m_dir.filePath(QStringLiteral("lyric.rml")));
    m_commands->showlyric();
    LyricWindow &w = window();
    EXPECT_FALSE(w.associated());
    EXPECT_TRUE(w.showsLyric());
    EXPECT_EQ(m_commands->origin(), lyrics::LyricOrigin::File);
    // Without a [ti:] line, the header uses the media's base name before the singer.
    EXPECT_EQ(labelTexts(), (QStringList{QStringLiteral("雨-----歌手"), QStringLiteral("雨一"),
                                         QStringLiteral("雨二")}));
    EXPECT_EQ(m_commands->lineTexts(),
              (QStringList{QStringLiteral("雨一"), QStringLiteral("雨二")}));

    // At 00:05 the first line (00:02) is current, because the second starts at 00:06.
    m_now = QStringLiteral("00:05");
    m_commands->tick();
    EXPECT_EQ(w.highlightedIndex(), 1);
    item(QStringLiteral("lyricback"))->trigger();
    item(QStringLiteral("lyricprew"))->trigger();
    item(QStringLiteral("lyricprew"))->trigger();
    m_commands->tick();
    EXPECT_EQ(w.highlightedIndex(), 2) << "the shifts act on a found lyric";
    EXPECT_EQ(readFile(found),
              zirbel::platform::toAnsi(QStringLiteral("[ar:歌手]\n[00:02]雨一\n[00:06]雨二\n")));

    // The info box adds a third line that names where the lyric came from.
    EXPECT_EQ(boxTextOf(item(QStringLiteral("lyricinfo"))),
              QStringLiteral("媒体文件:") + m_media + QStringLiteral("\r\n歌词路径:") + found +
                  QStringLiteral("\r\n歌词来源:按媒体文件名找到的歌词文件(未关联)"));
    item(QStringLiteral("Lyricedit"))->trigger();
    EXPECT_EQ(m_edited, found);

    // Cancel finds no association to remove, and the quit leaves lyric.rml exactly as it was read.
    item(QStringLiteral("lyriccancel"))->trigger();
    EXPECT_TRUE(w.showsLyric()) << "there is no association to cancel";
    item(QStringLiteral("lyricquit"))->trigger();
    EXPECT_EQ(readFile(m_dir.filePath(QStringLiteral("lyric.rml"))), rml)
        << "lyric.rml keeps the user's own associations only";
}

TEST_F(LyricCommandsTest, UntimedTagLyricShowsItsLinesUnderAHighlightedHeader)
{
    m_media = m_dir.filePath(QStringLiteral("风.mp3"));
    ASSERT_TRUE(writeFile(m_media, "ID3"));
    // The tag reader returns untimed lines for this media, which has neither an association nor a
    // lyric file of the same name.
    m_tagLyric = QStringLiteral("风一\r\n风二\r\n");
    m_commands->showlyric();
    LyricWindow &w = window();
    EXPECT_TRUE(w.showsLyric());
    EXPECT_EQ(labelTexts(), (QStringList{QStringLiteral("风-----未知歌手"), QStringLiteral("风一"),
                                         QStringLiteral("风二")}));
    EXPECT_EQ(m_commands->lineTexts(),
              (QStringList{QStringLiteral("风一"), QStringLiteral("风二")}));
    // Without times the highlight never moves: the header stays highlighted from the start up to
    // 59:00.
    for (const char *now : {"00:00", "00:30", "59:00"}) {
        m_now = QString::fromLatin1(now);
        m_commands->tick();
        EXPECT_EQ(w.highlightedIndex(), 0) << now;
    }

    QString caption;
    // Edit shows a box saying the lyric is stored in the tags, instead of calling the editor.
    EXPECT_EQ(boxTextOf(item(QStringLiteral("Lyricedit")), &caption),
              QStringLiteral("此歌词保存在媒体文件的标签中,没有可以编辑的歌词文件。"));
    EXPECT_EQ(caption, QStringLiteral("编辑"));
    EXPECT_TRUE(m_edited.isEmpty());
    EXPECT_EQ(boxTextOf(item(QStringLiteral("lyricinfo"))),
              QStringLiteral("媒体文件:") + m_media +
                  QStringLiteral("\r\n歌词路径:无\r\n歌词来源:媒体文件标签中的歌词(未关联)"));

    // An association chosen afterwards wins over the tags.
    item(QStringLiteral("lyricquit"))->trigger();
    // The new association is written after the quit, because quitting saves the list held in
    // memory to lyric.rml.
    ASSERT_TRUE(writeFile(m_dir.filePath(QStringLiteral("lyric.rml")),
                          zirbel::platform::toAnsi(m_media + u'|' + m_lrc) + "\r\n"));
    m_commands->showlyric();
    // With both an association and tags present, the association decides which lyric is shown.
    EXPECT_EQ(m_commands->origin(), lyrics::LyricOrigin::Association);
    EXPECT_EQ(labelTexts().at(1), QStringLiteral("第一句"));
}

TEST_F(LyricCommandsTest, WithoutANotificationAreaHideMinimisesToATaskbarButton)
{
    // The tray getter reports no notification area before the window is first shown.
    m_trayAvailable = false;
    m_commands->showlyric();
    LyricWindow &w = window();
    // Before lyricmin the window has no AppWindow style, so the taskbar button appears only
    // through the minimise.
    ASSERT_FALSE(windowing::windowStyle(w) & windowing::AppWindow);
    item(QStringLiteral("lyricmin"))->trigger();
    EXPECT_TRUE(w.isVisible()) << "not hidden where no icon could bring it back";
    EXPECT_TRUE(w.isMinimized());
    EXPECT_TRUE(windowing::windowStyle(w) & windowing::AppWindow);
    EXPECT_EQ(w.shownFlag, QStringLiteral("1"));
}

TEST_F(LyricCommandsTest, AssociatingAgainAsksFirstAndTheAboutBoxSaysWhatItReads)
{
    const QString other = m_dir.filePath(QStringLiteral("另一首.lrc"));
    ASSERT_TRUE(writeFile(other, "[00:01.00]other\r\n"));
    m_commands->showlyric();
    const auto associated = [this] {
        return readFile(m_dir.filePath(QStringLiteral("lyric.rml")));
    };
    // The bytes of lyric.rml before the question are kept, to show that a refusal writes nothing.
    const QByteArray before = associated();

    // Asked with the association there; refused, no file dialog follows.
    QStringList seen;
    // answerQuestion builds a handler that records the box's title and text and then clicks the
    // given button.
    const auto answerQuestion = [&seen](QMessageBox::StandardButton answer) {
        return [&seen, answer](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            ASSERT_NE(box, nullptr);
            seen << box->windowTitle() << box->text();
            box->button(answer)->click();
        };
    };
    whenModal(answerQuestion(QMessageBox::Cancel));
    item(QStringLiteral("lyricrelat"))->trigger();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Zirbel_关联确认"),
                                 QStringLiteral("此文件已经关联歌词文件,是否重新关联?")}));
    // After the refusal no file dialog is left open.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(associated(), before);

    // Agreed: the file dialog's choice becomes the association at once.
    whenModal([&](QWidget *modal) {
        answerQuestion(QMessageBox::Ok)(modal);
        whenModal([&](QWidget *next) {
            auto *dialog = qobject_cast<QFileDialog *>(next);
            ASSERT_NE(dialog, nullptr);
            seen << dialog->windowTitle();
            dialog->selectFile(other);
            static_cast<QDialog *>(dialog)->accept(); // the file dialog's own is protected
        });
    });
    item(QStringLiteral("lyricrelat"))->trigger();
    // mid(2) skips the title and text recorded by the refused attempt.
    EXPECT_EQ(seen.mid(2), (QStringList{QStringLiteral("Zirbel_关联确认"),
                                        QStringLiteral("此文件已经关联歌词文件,是否重新关联?"),
                                        QStringLiteral("请选择要关联的歌词文件")}));
    // The new pair replaces the old one, and lyric.rml is written at once without a close.
    EXPECT_EQ(associated(), zirbel::platform::toAnsi(m_song + u'|' + other) + "\r\n");
    EXPECT_EQ(m_commands->sheet().lines, QStringList{QStringLiteral("[00:01.00]other")});

    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList about;
    whenModal([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_NE(box, nullptr);
        icon = box->icon();
        about << box->windowTitle() << box->text();
        box->accept();
    });
    // The about box is an information box whose text begins with the welcome line and continues
    // past it.
    item(QStringLiteral("lyricabout"))->trigger();
    EXPECT_EQ(icon, QMessageBox::Information);
    ASSERT_EQ(about.size(), 2);
    EXPECT_EQ(about[0], QStringLiteral("关于歌词SHOW"));
    EXPECT_TRUE(about[1].startsWith(QStringLiteral("欢迎使用歌词SHOW,支持lrc格式的歌词文件！\r\n")))
        << about[1];
    EXPECT_GT(about[1].size(),
              QStringLiteral("欢迎使用歌词SHOW,支持lrc格式的歌词文件！\r\n").size())
        << "a contact line follows";
}

} // namespace
