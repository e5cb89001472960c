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
        if (options.readInt(option::Check[size_t(k)], value) && (value == 0 || value == 1))
            setOn(Switch(k), value == 1);
    }
    setAutoHideStripText(options.read(option::Seepix));
    setEntriesPerColumnText(options.read(option::MenuCount));
    for (int k = 0; k < kIcons; ++k) {
        int position = icon(Icon(k));
        if (options.readInt(option::Slider[size_t(k)], position))
            setIcon(Icon(k), position);
    }
    setMainPresence(storedPresence(options, false));
    setVideoPresence(storedPresence(options, true));
    const QString target = options.read(option::SearchTarget);
    if (options.read(option::SearchScope) == QLatin1String("8")) {
        setSearchScope(SearchScope::OneDrive);
        setSearchDrive(target);
    } else {
        setSearchScope(SearchScope::Folders);
        setSearchFolders(target);
    }
    QList<int> types = RegisteredTypes(options);
    const qsizetype offered = platform::associableExtensions().size();
    types.removeIf([offered](int position) { return position >= offered; });
    setFileTypes(types);
}

int SettingsModel::storedPresence(const OptionFile &options, bool video)
{
    const int first = video ? 4 : 0;
    int stored = first;
    options.readInt(video ? option::VideoPresence : option::MainPresence, stored);
    return stored < first || stored > first + 3 ? first : stored;
}

void SettingsModel::setOn(Switch which, bool on)
{
    bool &value = m_switches[size_t(which)];
    if (value == on)
        return;
    value = on;
    emit(this->*kSwitchSignals[size_t(which)])(on);
}

void SettingsModel::setAutoHideStripText(const QString &text)
{
    const QString kept = autoHideStripRule(text.left(kAutoHideStripLength));
    if (kept == m_autoHideStripText)
        return;
    m_autoHideStripText = kept;
    emit autoHideStripTextChanged(kept);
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
    const QString kept = entriesPerColumnRule(text.left(kEntriesPerColumnLength));
    if (kept == m_entriesPerColumnText)
        return;
    m_entriesPerColumnText = kept;
    emit entriesPerColumnTextChanged(kept);
}

int SettingsModel::entriesPerColumn() const
{
    const int perColumn = m_entriesPerColumnText.toInt();
    return perColumn <= 0 ? 30 : std::min(perColumn, 65535);
}

void SettingsModel::setMainPresence(int option)
{
    if (option == m_mainPresence)
        return;
    m_mainPresence = option;
    emit mainPresenceChanged(option);
}

void SettingsModel::setVideoPresence(int option)
{
    if (option == m_videoPresence)
        return;
    m_videoPresence = option;
    emit videoPresenceChanged(option);
}

void SettingsModel::choosePresence(int option)
{
    if (option >= 4 && option <= 7)
        setVideoPresence(option);
    else if (option >= 0 && option <= 3)
        setMainPresence(option);
}

void SettingsModel::setSearchScope(SearchScope scope)
{
    if (scope == m_searchScope)
        return;
    m_searchScope = scope;
    emit searchScopeChanged(scope);
}

void SettingsModel::setSearchDrive(const QString &drive)
{
    if (drive == m_searchDrive)
        return;
    m_searchDrive = drive;
    emit searchDriveChanged(drive);
}

void SettingsModel::setSearchFolders(const QString &folders)
{
    if (folders == m_searchFolders)
        return;
    m_searchFolders = folders;
    emit searchFoldersChanged(folders);
}

void SettingsModel::setIcon(Icon which, int position)
{
    int &value = m_icons[size_t(which)];
    if (value == position)
        return;
    value = position;
    emit(this->*kIconSignals[size_t(which)])(position);
}

int SettingsModel::lastIconPosition() const
{
    return m_iconList.isEmpty() ? 0 : int(m_iconList.size()) - 1;
}

void SettingsModel::setFileTypes(QList<int> positions)
{
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    if (positions == m_fileTypes)
        return;
    m_fileTypes = positions;
    emit fileTypesChanged(m_fileTypes);
}

void SettingsModel::setSkins(const QStringList &skins)
{
    if (skins == m_skins)
        return;
    m_skins = skins;
    emit skinsChanged(skins);
}

void SettingsModel::setIcons(const QStringList &icons)
{
    if (icons != m_iconList) {
        m_iconList = icons;
        emit iconsChanged(icons);
    }
    for (int k = 0; k < kIcons; ++k) {
        if (icon(Icon(k)) > lastIconPosition())
            setIcon(Icon(k), 0);
    }
}

} // namespace zirbel::settings
