#pragma once

#include <QLatin1String>

#include <array>

// Every section and key of option.ini, in one place. A missing key reads as "0"; the
// reading side decides what that means (see the comment on each group).
namespace zirbel::option {

enum class Kind { Integer, Boolean, Real, Text };

struct Key
{
    QLatin1String section;
    QLatin1String key;
    Kind kind;
};

namespace detail {
constexpr Key key(const char *section, const char *name, Kind kind)
{
    return Key{QLatin1String(section), QLatin1String(name), kind};
}
} // namespace detail

// The ten switches of the settings (SettingsModel::Switch), as 0/1. They are written as
// "Check"+k and read as "check"+k: names are case-blind, so both are one key.
//   0 main window on top, 1 video window on top, 2 several instances, 3 auto-hide at the
//   edge, 4 scroll the title, 5 save the position at exit, 6 play at start, 7 re-register
//   file types at start, 8 load the last list at start, 9 number the list-menu columns.
inline constexpr std::array<Key, 10> Check = {
    detail::key("check", "Check0", Kind::Integer), detail::key("check", "Check1", Kind::Integer),
    detail::key("check", "Check2", Kind::Integer), detail::key("check", "Check3", Kind::Integer),
    detail::key("check", "Check4", Kind::Integer), detail::key("check", "Check5", Kind::Integer),
    detail::key("check", "Check6", Kind::Integer), detail::key("check", "Check7", Kind::Integer),
    detail::key("check", "Check8", Kind::Integer), detail::key("check", "Check9", Kind::Integer),
};

// Section "window": seepix is the auto-hide strip's text (pixels left visible when hidden);
// window is the checked state of the percentsize menu item; left and top are the main
// window's place in twips, written at exit.
inline constexpr Key Seepix = detail::key("window", "seepix", Kind::Text);
inline constexpr Key KeepProportions = detail::key("window", "window", Kind::Boolean);
inline constexpr Key WindowLeft = detail::key("window", "left", Kind::Real);
inline constexpr Key WindowTop = detail::key("window", "top", Kind::Real);

// Section "menu": entries per column of the playlist submenu, as its text.
inline constexpr Key MenuCount = detail::key("menu", "count", Kind::Text);

// The saved playback state, written at exit and restored at start-up.
inline constexpr Key Volume = detail::key("volume", "bar2", Kind::Integer);
inline constexpr Key PlayMode = detail::key("round", "image1(12)", Kind::Integer);
inline constexpr Key TimeMode = detail::key("label1", "label1", Kind::Integer);
inline constexpr Key HistoryIndex = detail::key("history", "listnow", Kind::Integer);
inline constexpr Key HistoryTime = detail::key("history", "time", Kind::Integer);
inline constexpr Key HistoryMax = detail::key("history", "max", Kind::Integer);

// Section "skin": the folder name of the current skin and its place in the sorted list.
// A missing logo ("0") names no skin, so the loader falls back to the first one.
inline constexpr Key SkinLogo = detail::key("skin", "logo", Kind::Text);
inline constexpr Key SkinIndex = detail::key("skin", "index", Kind::Integer);

// Section "slider": the three icons (SettingsModel::Icon), positions in the icon list
// (main window, video window, associated file types).
inline constexpr std::array<Key, 3> Slider = {
    detail::key("slider", "slider1", Kind::Integer),
    detail::key("slider", "slider2", Kind::Integer),
    detail::key("slider", "slider3", Kind::Integer),
};

// Section "options": option1 is where the main window shows (0..3), option2 where the
// video window shows (4..7; a value outside a window's own options is its first one),
// option3 the disk search scope ("8" one drive, anything else folders) and text the
// search target (the drive text or the folder list).
inline constexpr Key MainPresence = detail::key("options", "option1", Kind::Integer);
inline constexpr Key VideoPresence = detail::key("options", "option2", Kind::Integer);
inline constexpr Key SearchScope = detail::key("options", "option3", Kind::Text);
inline constexpr Key SearchTarget = detail::key("options", "text", Kind::Text);

// Section "list": indexes of the registered entries of the file-type list, joined by ",":
// list those of the old 28 types (0..27), list2 those of the types after them, which would
// not fit in one value's 127 bytes beside them.
inline constexpr Key FileTypes = detail::key("list", "list", Kind::Text);
inline constexpr Key MoreFileTypes = detail::key("list", "list2", Kind::Text);

// Section "lyric": the lyric window's appearance. Colours are numbers with red in the
// low byte, then green, then blue.
inline constexpr Key LyricNowColor = detail::key("lyric", "nowcolor", Kind::Integer);
inline constexpr Key LyricBackColor = detail::key("lyric", "backcolor", Kind::Integer);
inline constexpr Key LyricForeColor = detail::key("lyric", "forecolor", Kind::Integer);
inline constexpr Key LyricFontName = detail::key("lyric", "fontname", Kind::Text);
inline constexpr Key LyricFontSize = detail::key("lyric", "fontsize", Kind::Real);
inline constexpr Key LyricFontBold = detail::key("lyric", "fontbold", Kind::Boolean);
inline constexpr Key LyricFontItalic = detail::key("lyric", "fontitalic", Kind::Boolean);
inline constexpr Key LyricFontUnderline = detail::key("lyric", "fontunderline", Kind::Boolean);
inline constexpr Key LyricFontStrikethru = detail::key("lyric", "fontstrikethru", Kind::Boolean);

} // namespace zirbel::option
