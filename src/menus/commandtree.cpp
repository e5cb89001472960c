/*
 * Holds the video window's design-time menus as constant MenuRow tables and hands them out as
 * spans over static storage, so the spans stay valid for the whole run. Rows are in display order,
 * each with its depth. Popup numbers 1001 to 1028 tie each command row to its main popup entry.
 * Array rows carry an index, which itemName folds into the item's name.
 */
#include "menus/menutree.h"

#include "platform/objectnames.h"

#include <QString>

namespace zirbel::menus {
namespace {

// The defaults give an ordinary item: popup number 0 means no main popup entry, and index -1 means
// the item is not an array member.
constexpr MenuRow row(int depth, const char *name, const char *caption, int popupNumber = 0,
                      bool checkable = false, int index = -1)
{
    return MenuRow{depth, QLatin1String(name), index, caption, checkable, popupNumber};
}

// Captions keep their run of blanks: they align the key hints in the menu.
constexpr MenuRow kFileMenu[] = {
    row(0, "add", "添加媒体文件      C", 1001),
    row(0, "open", "打开媒体文件目录  X", 1002),
    row(0, "a", "-"),
    row(0, "play", "播放          Space", 1003),
    row(0, "pause", "暂停          Space", 1004),
    row(0, "prew", "前进           -->", 1005),
    row(0, "back", "后退           <--", 1006),
    row(0, "up", "上一首          Z", 1007),
    row(0, "down", "下一首          B", 1008),
    row(0, "c", "-"),
    row(0, "pwindow", "视窗"),
    row(1, "full", "全屏        Esc", 1009),
    row(1, "wsize", "恢复视频原始大小", 1010),
    row(1, "hideplay", "隐藏播放", 1011),
    row(1, "percentsize", "按比例伸展视频", 1012, true),
    row(1, "ontop", "视窗总在最顶层", 1013, true),
    row(0, "plist", "列表"),
    row(1, "musicinfo", "媒体文件信息", 1014),
    row(1, "editlist", "显示媒体文件列表窗口", 1015),
    row(1, "savemusic", "媒体文件另存为", 1016),
    row(1, "savelist", "媒体文件列表另存为", 1017),
    row(1, "clearlist", "清空媒体文件列表", 1018),
    row(0, "round", "循环"),
    row(1, "lround", "默认", 1019, true, 0),
    row(1, "lround", "单曲循环", 1020, true, 1),
    row(1, "lround", "列表循环", 1021, true, 2),
    row(1, "lround", "随机方式播放", 1022, true, 3),
    row(0, "find", "搜索"),
    row(1, "listfind", "在列表中搜索媒体文件     F", 1023),
    row(1, "diskfind", "在硬盘中搜索媒体文件     G", 1024),
    row(0, "d", "-"),
    row(0, "showlyric", "歌词SHOW", 1025),
    row(0, "options", "选项", 1026),
    row(0, "about", "关于(Zirbel)...", 1027),
    row(0, "quit", "退出          Alt+Q", 1028),
};

// None of these rows has a popup number, so mainPopupItem never resolves to them.
constexpr MenuRow kOpenselMenu[] = {
    row(0, "openonefile", "打开媒体文件      V"),
    row(0, "opendirfile", "打开媒体文件目录  X"),
    row(0, "addonefile", "添加媒体文件"),
    row(0, "adddirfile", "添加媒体文件目录"),
};

} // namespace

QString itemName(const MenuRow &row)
{
    // A negative index marks a plain item; a row such as ("lround", 1) goes through
    // platform::arrayName instead.
    if (row.index < 0)
        return row.name;
    return platform::arrayName(row.name, row.index);
}

std::span<const MenuRow> fileMenu()
{
    return kFileMenu;
}

std::span<const MenuRow> openselMenu()
{
    return kOpenselMenu;
}

} // namespace zirbel::menus
