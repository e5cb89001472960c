#include "menus/menutree.h"

namespace zirbel::menus {
namespace {

constexpr MenuRow row(const char *name, const char *caption, bool checkable = false)
{
    return MenuRow{0, QLatin1String(name), -1, caption, checkable, 0};
}

// The separators of this menu carry no names: nothing ever looks them up.
constexpr MenuRow separator()
{
    return row("", "-");
}

// The lyric window's popup; the check mark of "lyrictop" is the window's on-top state.
constexpr MenuRow kLyricFileMenu[] = {
    row("lyricrelat", "关联歌词"),
    row("lyriccancel", "取消关联"),
    row("lyricref", "刷新"),
    row("lyricinfo", "查看信息"),
    row("Lyricedit", "编辑"),
    separator(),
    row("lyricprew", "提前一秒"),
    row("lyricback", "延迟一秒"),
    separator(),
    row("lyricmin", "最小化"),
    row("lyrictop", "始终最上面", true),
    separator(),
    row("lyricabout", "关于歌词SHOW"),
    row("lyricquit", "关闭"),
    separator(),
    row("lyricfont", "歌词字体、颜色设置"),
    row("lyricfontcolor", "当前歌词颜色"),
    row("lyricbackcolor", "背景颜色"),
};

} // namespace

std::span<const MenuRow> lyricFileMenu()
{
    return kLyricFileMenu;
}

} // namespace zirbel::menus
