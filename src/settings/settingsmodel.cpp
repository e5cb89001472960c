/*
 * Keeps every setting in a member with a design default. Each setter goes through change, which
 * compares the values and emits the matching signal; the switch and icon setters find their signal
 * in tables indexed by the enum. load reads option.ini step by step and only replaces a value it
 * can take. Text settings are cut to their box length and then pass their rule function, and icon
 * positions are brought back into range whenever a new icon list arrives.
 */
#include "settings/settingsmodel.h"

#include "platform/inifile.h"
#include "platform/mediatypes.h"
#include "settings/optionfile.h"
#include "settings/searchscope.h"

#include <algorithm>

namespace zirbel::settings {
namespace {

// The most characters each text box of the settings dialog holds.
constexpr qsizetype kAutoHideStripLength = 3;
constexpr qsizetype kEntriesPerColumnLength = 5;

using SwitchSignal = void (SettingsModel::*)(bool);
// The order must follow the Switch enum; the array size checks the count only, not which signal
// sits at which index.
constexpr std::array<SwitchSignal, SettingsModel::kSwitches> kSwitchSignals = {
    &SettingsModel::mainAlwaysOnTopChanged,  &SettingsModel::videoAlwaysOnTopChanged,
    &SettingsModel::severalInstancesChanged, &SettingsModel::autoHideChanged,
    &SettingsModel::scrollTitleChanged,      &SettingsModel::savePositionAtExitChanged,
    &SettingsModel::playAtStartChanged,      &SettingsModel::registerTypesAtStartChanged,
    &SettingsModel::loadLastListChanged,     &SettingsModel::numberListMenuColumnsChanged,
};

using IconSignal = void (SettingsModel::*)(int);
constexpr std::array<IconSignal, SettingsModel::kIcons> kIconSignals = {
    &SettingsModel::mainIconChanged,
    &SettingsModel::videoIconChanged,
    &SettingsModel::fileTypeIconChanged,
};

} // namespace

// Examples: "0" or "abc" give "30", and "70000" gives "65535". "-5" stays as given, and
// entriesPerColumn later reads it as 30.
QString entriesPerColumnRule(const QString &text)
{
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok || value == 0)
        return QStringLiteral("30");
    if (value > 65535)
        return QStringLiteral("65535");
    return text;
}

// "600" becomes "500". "abc" and "-3" stay as given; autoHideStrip reads a non-number as 0 pixels.
QString autoHideStripRule(const QString &text)
{
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (ok && value > 500)
        return QStringLiteral("500");
    return text;
}

SettingsModel::SettingsModel(QObject *parent)
    : QObject(parent)
    , m_searchDrive(allDrivesText())
    , m_searchFolders(defaultSearchFolders())
{}

void SettingsModel::load(const OptionFile &options)
{
    for (int k = 0; k < kSwitches; ++k) {
        int value = 0;
        // A value such as 2 is ignored. A missing key reads "0", so it turns the switch off.
        if (options.readInt(option::Check[size_t(k)], value) && (value == 0 || value == 1))
            setOn(Switch(k), value == 1);
    }
    // Going through the setters applies the truncation and rules to stored text too.
    setAutoHideStripText(options.read(option::Seepix));
    setEntriesPerColumnText(options.read(option::MenuCount));
    for (int k = 0; k < kIcons; ++k) {
        // Starting from the current position keeps the setting as it was when the key cannot be
        // converted, since readInt then leaves its target alone.
        int position = icon(Icon(k));
        if (options.readInt(option::Slider[size_t(k)], position))
            setIcon(Icon(k), position);
    }
    setMainPresence(storedPresence(options, false));
    setVideoPresence(storedPresence(options, true));
    const QString target = options.read(option::SearchTarget);
    // Only the exact text "8" selects one drive; any other value, a missing "0" included, selects
    // the folder list.
    if (options.read(option::SearchScope) == QLatin1String("8")) {
        setSearchScope(SearchScope::OneDrive);
        setSearchDrive(target);
    } else {
        setSearchScope(SearchScope::Folders);
        setSearchFolders(target);
    }
    QList<int> types = registeredTypes(options);
    const qsizetype offered = platform::associableExtensions().size();
    // Positions beyond the extensions offered now are dropped: with 30 offered, a stored 31 is
    // removed.
    types.removeIf([offered](int position) { return position >= offered; });
    setFileTypes(types);
}

int SettingsModel::storedPresence(const OptionFile &options, bool video)
{
    const int first = video ? 4 : 0;
    int stored = first;
    options.readInt(video ? option::VideoPresence : option::MainPresence, stored);
    // Examples for video: a stored 9 gives 4 and a stored 6 stays 6. For the main window, a
    // missing key reads 0, which is its first option anyway.
    return stored < first || stored > first + 3 ? first : stored;
}

void SettingsModel::setOn(Switch which, bool on)
{
    change(m_switches[size_t(which)], on, kSwitchSignals[size_t(which)]);
}

void SettingsModel::setAutoHideStripText(const QString &text)
{
    // The cut comes before the rule: "1234" becomes "123", while "999" becomes "500".
    change(m_autoHideStripText, autoHideStripRule(text.left(kAutoHideStripLength)),
           &SettingsModel::autoHideStripTextChanged);
}

double SettingsModel::autoHideStrip() const
{
    double pixels = 0;
    if (!platform::iniToReal(m_autoHideStripText, pixels))
        pixels = 0;
    return pixels;
}

void SettingsModel::setEntriesPerColumnText(const QString &text)
{
    // "123456" becomes "12345", which the rule then clamps to "65535".
    change(m_entriesPerColumnText, entriesPerColumnRule(text.left(kEntriesPerColumnLength)),
           &SettingsModel::entriesPerColumnTextChanged);
}

int SettingsModel::entriesPerColumn() const
{
    const int perColumn = m_entriesPerColumnText.toInt();
    // Text that toInt cannot read gives 0 and therefore 30, and so does a negative number such as
    // "-5".
    return perColumn <= 0 ? 30 : std::min(perColumn, 65535);
}

void SettingsModel::setMainPresence(int option)
{
    change(m_mainPresence, option, &SettingsModel::mainPresenceChanged);
}

void SettingsModel::setVideoPresence(int option)
{
    change(m_videoPresence, option, &SettingsModel::videoPresenceChanged);
}

void SettingsModel::choosePresence(int option)
{
    // A value outside 0..7 changes neither window.
    if (option >= 4 && option <= 7)
        setVideoPresence(option);
    else if (option >= 0 && option <= 3)
        setMainPresence(option);
}

void SettingsModel::setSearchScope(SearchScope scope)
{
    change(m_searchScope, scope, &SettingsModel::searchScopeChanged);
}

void SettingsModel::setSearchDrive(const QString &drive)
{
    change(m_searchDrive, drive, &SettingsModel::searchDriveChanged);
}

void SettingsModel::setSearchFolders(const QString &folders)
{
    change(m_searchFolders, folders, &SettingsModel::searchFoldersChanged);
}

void SettingsModel::setIcon(Icon which, int position)
{
    change(m_icons[size_t(which)], position, kIconSignals[size_t(which)]);
}

int SettingsModel::lastIconPosition() const
{
    // With an empty list every reset position is 0, which names no file, so iconFile returns empty
    // text.
    return m_iconList.isEmpty() ? 0 : int(m_iconList.size()) - 1;
}

void SettingsModel::setFileTypes(QList<int> positions)
{
    // Sorting and removing repeats lets change compare by content: the same set in another order
    // emits nothing.
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    change(m_fileTypes, positions, &SettingsModel::fileTypesChanged);
}

void SettingsModel::setSkins(const QStringList &skins)
{
    change(m_skins, skins, &SettingsModel::skinsChanged);
}

void SettingsModel::setIcons(const QStringList &icons)
{
    // The list is replaced first. Then an icon past the new end goes to 0 and sends its own
    // signal: with 3 icons, a position of 5 becomes 0.
    change(m_iconList, icons, &SettingsModel::iconsChanged);
    for (int k = 0; k < kIcons; ++k) {
        if (icon(Icon(k)) > lastIconPosition())
            setIcon(Icon(k), 0);
    }
}

} // namespace zirbel::settings
