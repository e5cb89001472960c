#include "menus/menutree.h"

namespace zirbel::menus {
namespace {

constexpr MenuRow row(const char *name, const char *caption, bool checkable = false)
{
    return MenuRow{0, QLatin1String(name), -1, caption, checkable, 0};
}

// The playlist window's popup: single-entry commands act on the list's caret entry.
constexpr MenuRow kMusicListMenu[] = {
    row("MusicPlay", "播放"),
    row("MusicinFos", "媒体文件信息"),
    row("m1", "-"),
    row("AddMusic", "添加媒体文件"),
    row("AddMusicDir", "添加媒体文件目录"),
    row("m2", "-"),
    row("SaveMusics", "媒体文件另存为"),
    row("RnameMusic", "重命名"),
    row("DeleMusic", "删除媒体文件"),
    row("SaveLists", "媒体文件列表另存为"),
    row("m3", "-"),
    row("DelselectMusic", "从列表中移除已选定媒体文件"),
    row("DelnoSelectMusic", "从列表中移除未选媒体文件"),
    row("ClearLists", "清空媒体文件列表"),
    row("m4", "-"),
    row("ListonTop", "列表总在最顶层", true),
    row("CloseList", "关闭列表"),
};

} // namespace

std::span<const MenuRow> musicListMenu()
{
    return kMusicListMenu;
}

} // namespace zirbel::menus
