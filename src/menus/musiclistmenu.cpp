/*
 * Defines the playlist window's popup as one flat table of rows.
 */
#include "menus/menutree.h"

namespace zirbel::menus {
namespace {

// Every row sits at depth 0, with index -1 and popup number 0. The separators carry the names m1
// to m4, and only listOnTop is checkable.
constexpr MenuRow row(const char *name, const char *caption, bool checkable = false)
{
    return MenuRow{0, QLatin1String(name), -1, caption, checkable, 0};
}

// The playlist window's popup: single-entry commands act on the list's caret entry.
constexpr MenuRow kMusicListMenu[] = {
    row("playEntry", "播放"),
    row("entryTags", "媒体文件信息"),
    row("m1", "-"),
    row("addMedia", "添加媒体文件"),
    row("addMediaFolder", "添加媒体文件目录"),
    row("m2", "-"),
    row("saveMediaAs", "媒体文件另存为"),
    row("renameMedia", "重命名"),
    row("deleteMedia", "删除媒体文件"),
    row("saveListAs", "媒体文件列表另存为"),
    row("m3", "-"),
    row("removeSelected", "从列表中移除已选定媒体文件"),
    row("removeUnselected", "从列表中移除未选媒体文件"),
    row("clearList", "清空媒体文件列表"),
    row("m4", "-"),
    row("listOnTop", "列表总在最顶层", true),
    row("closeList", "关闭列表"),
};

} // namespace

std::span<const MenuRow> musicListMenu()
{
    return kMusicListMenu;
}

} // namespace zirbel::menus
