/*
 * Tests the right-click menus built over the command tree of the video window. mainPopupLayout
 * reads the actions of the file menu under an owner widget into numbered entries (1001 to 1028),
 * grey and check marks, submenus and a slot for the playlist menu. PopupMenus turns that layout
 * and a playlist into QMenus, fills list columns only when asked or shown, and maps a chosen
 * number back to triggering an action or playing an entry. toggleMainWindow shows or hides a
 * window by a text flag. The CommandTree fixture builds a fresh tree for each test, and item finds
 * an action by its name.
 */
#include "menus/mainpopup.h"
#include "menus/menutree.h"
#include "menus/ui/menubuilder.h"
#include "menus/ui/popupmenus.h"
#include "menus/ui/togglemainwindow.h"
#include "support/application.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace zirbel;
using namespace zirbel::menus;

namespace {

QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// An entry as text: "1003" plain, "1003g" grey, "1012c" checked, "-" a separator,
// "[视窗:1009,...]" a submenu with its entries, "[媒体文件列表]" the list menu.
std::string describe(const MainPopupLayout &popup, int menu = 0)
{
    // Submenu entries hold the index of their menu in popup.menus, so describe recurses into that
    // menu to print it in brackets.
    std::string text;
    for (const PopupEntry &entry : popup.menus[size_t(menu)]) {
        if (!text.empty())
            text += " ";
        switch (entry.kind) {
        case PopupEntry::Separator:
            text += "-";
            break;
        case PopupEntry::ListMenu:
            text += "[" + entry.caption.toStdString() + "]";
            break;
        case PopupEntry::Submenu:
            text += "[" + entry.caption.toStdString() + ":" + describe(popup, entry.submenu) + "]";
            break;
        case PopupEntry::Command:
            text += std::to_string(entry.number) + (entry.mark == Mark::Grey      ? "g"
                                                    : entry.mark == Mark::Checked ? "c"
                                                                                  : "");
            break;
        }
    }
    return text;
}

// The command tree as the video window holds it.
class CommandTree : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { test::ensureApplication<QApplication>(); }

    CommandTree() { buildMenu(file, fileMenu()); }

    QAction *item(const char *name) { return findItem(&owner, QString::fromLatin1(name)); }

    QWidget owner;
    // owner must be declared before file: file is made with owner as its parent in this
    // initializer, members are built in declaration order, and owner deletes file when it goes.
    QMenu *file = new QMenu(&owner);
};

using MainPopupTest = CommandTree;

TEST_F(MainPopupTest, HoldsTheTreeAsItStandsWhenShown)
{
    const std::string fullTail = "[列表:1014 1015 1016 1017 1018] [循环:1019 1020 1021 1022] "
                                 "[搜索:1023 1024] -";
    // With false the list menu and its separator follow 1002; with true both are left out.
    EXPECT_EQ(describe(mainPopupLayout(&owner, false)),
              "1001 1002 - [媒体文件列表] - 1003 1004 1005 1006 1007 1008 - "
              "[视窗:1009 1010 1011 1012 1013] " +
                  fullTail + " 1025 1026 1027 1028");

    // An empty list: no list menu and no separator for it.
    EXPECT_EQ(describe(mainPopupLayout(&owner, true)),
              "1001 1002 - 1003 1004 1005 1006 1007 1008 - [视窗:1009 1010 1011 1012 1013] " +
                  fullTail + " 1025 1026 1027 1028");

    // Media without a picture and the lyric window shown: no video submenu, no 1025. The
    // other submenus come whatever their own visibility.
    item("pwindow")->setVisible(false);
    item("showlyric")->setVisible(false);
    item("plist")->setVisible(false);
    EXPECT_EQ(describe(mainPopupLayout(&owner, true)),
              "1001 1002 - 1003 1004 1005 1006 1007 1008 - " + fullTail + " 1026 1027 1028");
}

TEST_F(MainPopupTest, MarksFollowTheItemsAndSomeEntriesAreNeverGrey)
{
    // Disabling these greys play (1003), down (1008) and others, but add (1001) and diskfind
    // (1024) stay unmarked.
    for (const char *name :
         {"play", "down", "full", "wsize", "listfind", "hideplay", "diskfind", "add", "options"})
        item(name)->setEnabled(false);
    item("percentsize")->setChecked(true);
    item("lround(2)")->setChecked(true);
    // A disk search that runs renames its item; the entry reads the caption now.
    item("diskfind")->setText(S("正在硬盘中搜索媒体文件..."));

    const MainPopupLayout popup = mainPopupLayout(&owner, false);
    EXPECT_EQ(describe(popup),
              "1001 1002 - [媒体文件列表] - 1003g 1004 1005 1006 1007 1008g - "
              "[视窗:1009g 1010g 1011 1012c 1013] [列表:1014 1015 1016 1017 1018] "
              "[循环:1019 1020 1021c 1022] [搜索:1023g 1024] - 1025 1026 1027 1028");
    // menus[4] is the fourth submenu (搜索); its entry 1 is 1024, which carries the caption the item
    // holds at build time.
    EXPECT_EQ(popup.menus[4][1].caption, S("正在硬盘中搜索媒体文件..."));
    EXPECT_EQ(popup.menus[0][0].caption, S("添加媒体文件      C"));

    // menuItemFlags reports only the state its selector asks for, so a disabled item asked about
    // Checked gives None.
    EXPECT_EQ(menuItemFlags(item("play"), Selector::Enabled), Mark::Grey);
    EXPECT_EQ(menuItemFlags(item("play"), Selector::Checked), Mark::None);
    EXPECT_EQ(menuItemFlags(item("percentsize"), Selector::Checked), Mark::Checked);
    EXPECT_EQ(menuItemFlags(item("percentsize"), Selector::Enabled), Mark::None);
}

// The popups built from a tree and a playlist of count entries.
class PopupMenusTest : public CommandTree
{
protected:
    // Each named action appends its name to ran when triggered, so a test can read which commands
    // ran and in what order.
    PopupMenusTest()
    {
        for (const char *name : {"add", "lround(3)", "about", "down"})
            onItem(&owner, QString::fromLatin1(name), &owner,
                   [this, name] { ran += std::string(name) + " "; });
    }

    // The callbacks PopupMenus draws on, in its order: the owner, the entry count, the current
    // entry, the caption of entry i (one-based number plus ". f.mp3"), the column size, whether
    // links are numbered, a call counted in menuShown, and playing entry i.
    PopupMenus::Needs needs()
    {
        return {owner,
                [this] { return count; },
                [this] { return current; },
                [](int i) { return QString::number(i + 1) + QStringLiteral(". f.mp3"); },
                [this] { return perColumn; },
                [this] { return numbered; },
                [this] { ++menuShown; },
                [this](int i) {
                    played = i;
                }};
    }

    // Every caption of a list menu column, its check mark as " *", links by caption.
    std::vector<std::string> captions(PopupMenus &menus, int column)
    {
        // Columns are filled on demand, so they are filled here before their actions are read.
        menus.fillColumn(column);
        std::vector<std::string> out;
        for (const QAction *a : menus.listMenuColumn(column)->actions())
            out.push_back(a->text().toStdString() + (a->isChecked() ? " *" : ""));
        return out;
    }

    int count = 45;
    int current = 0;
    int perColumn = 30;
    bool numbered = true;
    int menuShown = 0;
    std::optional<int> played;
    std::string ran;
};

TEST_F(PopupMenusTest, ListMenuCaptionsLinksAndTheCheckMarkWhereverTheEntryLies)
{
    PopupMenus menus(needs());
    // Entry 31 is the 32nd, second in column 1, since column 0 holds 30 entries plus its link.
    current = 31;
    menus.buildListMenu();
    EXPECT_EQ(menuShown, 1);
    ASSERT_EQ(menus.listMenuColumns(), 2);
    std::vector<std::string> first = captions(menus, 0);
    ASSERT_EQ(first.size(), 31u);
    EXPECT_EQ(first[0], "1. f.mp3");
    EXPECT_EQ(first[30], "= 1 =  更多..........");
    EXPECT_EQ(captions(menus, 1)[1], "32. f.mp3 *");
    EXPECT_EQ(menus.listMenuCaption(1, 10003), S("3. f.mp3"));

    // Unnumbered links; a check mark in the remainder behind the index.
    numbered = false;
    // 700 entries give the 25 menus of the layout test; entry 695 lies in the remainder menu 24
    // (691-700), at index 5.
    count = 700;
    current = 695;
    menus.buildListMenu();
    ASSERT_EQ(menus.listMenuColumns(), 25);
    EXPECT_EQ(captions(menus, 19).back(), "更多..........");
    EXPECT_EQ(captions(menus, 20), std::vector<std::string>(4, "更多.........."));
    EXPECT_EQ(captions(menus, 24)[5], "696. f.mp3 *");
    EXPECT_EQ(captions(menus, 0)[0], "1. f.mp3");

    // An empty list builds nothing and keeps the last menu.
    QMenu *kept = menus.buildListMenu();
    count = 0;
    EXPECT_EQ(menus.buildListMenu(), kept);
    EXPECT_EQ(menuShown, 3);
}

TEST_F(PopupMenusTest, ChosenNumbersRunTheirCommandOrPlayTheirEntry)
{
    PopupMenus menus(needs());
    // 1001 is add, 1022 lround(3), 1027 about, 1008 down.
    menus.run(1001);
    menus.run(1022); // lround(3)
    menus.run(1027);
    menus.run(1008);
    EXPECT_EQ(ran, "add lround(3) about down ");
    item("down")->setEnabled(false); // a grey entry runs nothing
    menus.run(1008);
    EXPECT_EQ(ran, "add lround(3) about down ");

    menus.run(10003);
    EXPECT_EQ(played, 2);
    played.reset();
    // 0 and 9999 are no numbers, 1029 lies past the commands, 10000 before the first entry and
    // 10046 past the 45 entries.
    for (int ignored : {0, 1029, 10000, 10046, 9999})
        menus.run(ignored);
    EXPECT_EQ(played, std::nullopt);
    EXPECT_EQ(ran, "add lround(3) about down ");
}

TEST_F(PopupMenusTest, MainPopupCarriesNumbersMarksAndTheListMenu)
{
    PopupMenus menus(needs());
    item("play")->setEnabled(false);
    item("ontop")->setChecked(true);
    QMenu *popup = menus.buildMainPopup();
    EXPECT_EQ(menuShown, 2); // the popup and the list menu inside it
    const QList<QAction *> top = popup->actions();
    EXPECT_EQ(top[0]->data().toInt(), 1001);
    // Index 3 follows 1001, 1002 and a separator; index 12 is the 视窗 submenu after 1003 to 1008
    // and a second separator.
    EXPECT_EQ(top[3]->text(), S("媒体文件列表"));
    ASSERT_NE(top[3]->menu(), nullptr);
    // Emitting aboutToShow directly stands in for opening the submenu, which is what fills it.
    top[3]->menu()->aboutToShow(); // filled as it opens
    EXPECT_EQ(top[3]->menu()->actions().first()->data().toInt(), 10001);
    EXPECT_EQ(top[5]->data().toInt(), 1003);
    EXPECT_FALSE(top[5]->isEnabled());
    QMenu *video = top[12]->menu();
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->title(), S("视窗"));
    // The fifth video entry is 1013, checked because ontop is.
    EXPECT_TRUE(video->actions()[4]->isChecked());
    EXPECT_EQ(video->actions()[4]->data().toInt(), 1013);
    EXPECT_EQ(popup->actions().last()->text(), S("退出          Alt+Q"));
}

TEST(ToggleMainWindowTest, HidesShowsOrLeavesTheWindowByItsFlag)
{
    test::ensureApplication<QApplication>();
    QWidget main;
    int presence = 0;
    const auto appButton = [&presence] {
        ++presence;
    };

    // Flag "1" shows the window, sets the flag to "0" and calls appButton; "0" hides it and sets
    // "1" without a call; any other flag leaves the window and the flag as they are and makes no
    // call.
    QString flag = QStringLiteral("1");
    toggleMainWindow(main, flag, appButton);
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(flag, QStringLiteral("0"));
    EXPECT_EQ(presence, 1);

    toggleMainWindow(main, flag, appButton);
    EXPECT_FALSE(main.isVisible());
    EXPECT_EQ(flag, QStringLiteral("1"));
    EXPECT_EQ(presence, 1);

    // A minimised window counts as hidden: it comes back in its normal state.
    main.showMinimized();
    // Here flag is "1" again, so this is a show: presence reaches 2.
    toggleMainWindow(main, flag, appButton);
    EXPECT_FALSE(main.isMinimized());
    EXPECT_TRUE(main.isVisible());

    flag = QStringLiteral("x");
    toggleMainWindow(main, flag, appButton);
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(flag, QStringLiteral("x"));
    EXPECT_EQ(presence, 2);
}

} // namespace
