#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>

namespace zirbel {
class OptionFile;
}

namespace zirbel::settings {

// The list menu's entries per column after any change of its text: 0, empty or not a
// number becomes "30", above 65535 "65535"; anything else stays as given.
QString entriesPerColumnRule(const QString &text);
// The strip an auto-hidden main window leaves visible after any change of its text: above
// 500 becomes "500"; anything else stays as given.
QString autoHideStripRule(const QString &text);

// The player's live settings: what the settings dialog edits and every part of the player
// reads when it acts. Start-up loads it from option.ini; the settings dialog is only a
// view of it, made when first shown. Each setting has its own change signal, sent only
// when the value changes.
//
// The model keeps no file open and writes nothing: the commands that change a setting
// write its key when the player's rules say so (applySettings, a presence click, the
// ontop command).
class SettingsModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool mainAlwaysOnTop READ mainAlwaysOnTop WRITE setMainAlwaysOnTop NOTIFY
                   mainAlwaysOnTopChanged)
    Q_PROPERTY(bool videoAlwaysOnTop READ videoAlwaysOnTop WRITE setVideoAlwaysOnTop NOTIFY
                   videoAlwaysOnTopChanged)
    Q_PROPERTY(bool severalInstances READ severalInstances WRITE setSeveralInstances NOTIFY
                   severalInstancesChanged)
    Q_PROPERTY(bool autoHide READ autoHide WRITE setAutoHide NOTIFY autoHideChanged)
    Q_PROPERTY(bool scrollTitle READ scrollTitle WRITE setScrollTitle NOTIFY scrollTitleChanged)
    Q_PROPERTY(bool savePositionAtExit READ savePositionAtExit WRITE setSavePositionAtExit NOTIFY
                   savePositionAtExitChanged)
    Q_PROPERTY(bool playAtStart READ playAtStart WRITE setPlayAtStart NOTIFY playAtStartChanged)
    Q_PROPERTY(bool registerTypesAtStart READ registerTypesAtStart WRITE setRegisterTypesAtStart
                   NOTIFY registerTypesAtStartChanged)
    Q_PROPERTY(bool loadLastList READ loadLastList WRITE setLoadLastList NOTIFY loadLastListChanged)
    Q_PROPERTY(bool numberListMenuColumns READ numberListMenuColumns WRITE setNumberListMenuColumns
                   NOTIFY numberListMenuColumnsChanged)
    Q_PROPERTY(QString autoHideStripText READ autoHideStripText WRITE setAutoHideStripText NOTIFY
                   autoHideStripTextChanged)
    Q_PROPERTY(QString entriesPerColumnText READ entriesPerColumnText WRITE setEntriesPerColumnText
                   NOTIFY entriesPerColumnTextChanged)
    Q_PROPERTY(int mainPresence READ mainPresence WRITE setMainPresence NOTIFY mainPresenceChanged)
    Q_PROPERTY(
        int videoPresence READ videoPresence WRITE setVideoPresence NOTIFY videoPresenceChanged)
    Q_PROPERTY(
        SearchScope searchScope READ searchScope WRITE setSearchScope NOTIFY searchScopeChanged)
    Q_PROPERTY(QString searchDrive READ searchDrive WRITE setSearchDrive NOTIFY searchDriveChanged)
    Q_PROPERTY(
        QString searchFolders READ searchFolders WRITE setSearchFolders NOTIFY searchFoldersChanged)
    Q_PROPERTY(int mainIcon READ mainIcon WRITE setMainIcon NOTIFY mainIconChanged)
    Q_PROPERTY(int videoIcon READ videoIcon WRITE setVideoIcon NOTIFY videoIconChanged)
    Q_PROPERTY(int fileTypeIcon READ fileTypeIcon WRITE setFileTypeIcon NOTIFY fileTypeIconChanged)
    Q_PROPERTY(QList<int> fileTypes READ fileTypes WRITE setFileTypes NOTIFY fileTypesChanged)
    Q_PROPERTY(QStringList skins READ skins WRITE setSkins NOTIFY skinsChanged)
    Q_PROPERTY(QStringList icons READ icons WRITE setIcons NOTIFY iconsChanged)

public:
    // The ten on/off settings, numbered as their option.ini keys check/Check0..Check9.
    enum Switch {
        MainAlwaysOnTop,
        VideoAlwaysOnTop,
        SeveralInstances,
        AutoHide,
        ScrollTitle,
        SavePositionAtExit,
        PlayAtStart,
        RegisterTypesAtStart,
        LoadLastList,
        NumberListMenuColumns,
    };
    static constexpr int kSwitches = 10;
    // The three icons, numbered as their keys slider/slider1..slider3.
    enum Icon { MainIcon, VideoIcon, FileTypeIcon };
    static constexpr int kIcons = 3;
    // Where the disk search looks: one drive (option3 "8") or the folder list ("9").
    enum class SearchScope { OneDrive, Folders };
    Q_ENUM(SearchScope)
    // No presence option chosen yet (before start-up applies the stored ones).
    static constexpr int kNoPresence = -1;

    explicit SettingsModel(QObject *parent = nullptr);

    // Start-up's reads of option.ini, in the order of its steps. A value that cannot be
    // taken leaves the setting as it was (the dialog's design value on a first load): a
    // switch takes 0 or 1 only, an icon a whole number.
    void load(const OptionFile &options);
    // The stored presence option of the main window (0..3) or of the video window (4..7):
    // a value outside the window's own options (a missing key reads 0) is its first one.
    static int storedPresence(const OptionFile &options, bool video);

    bool isOn(Switch which) const { return m_switches[size_t(which)]; }
    void setOn(Switch which, bool on);

    bool mainAlwaysOnTop() const { return isOn(MainAlwaysOnTop); }
    bool videoAlwaysOnTop() const { return isOn(VideoAlwaysOnTop); }
    bool severalInstances() const { return isOn(SeveralInstances); }
    bool autoHide() const { return isOn(AutoHide); }
    bool scrollTitle() const { return isOn(ScrollTitle); }
    bool savePositionAtExit() const { return isOn(SavePositionAtExit); }
    bool playAtStart() const { return isOn(PlayAtStart); }
    bool registerTypesAtStart() const { return isOn(RegisterTypesAtStart); }
    bool loadLastList() const { return isOn(LoadLastList); }
    bool numberListMenuColumns() const { return isOn(NumberListMenuColumns); }
    void setMainAlwaysOnTop(bool on) { setOn(MainAlwaysOnTop, on); }
    void setVideoAlwaysOnTop(bool on) { setOn(VideoAlwaysOnTop, on); }
    void setSeveralInstances(bool on) { setOn(SeveralInstances, on); }
    void setAutoHide(bool on) { setOn(AutoHide, on); }
    void setScrollTitle(bool on) { setOn(ScrollTitle, on); }
    void setSavePositionAtExit(bool on) { setOn(SavePositionAtExit, on); }
    void setPlayAtStart(bool on) { setOn(PlayAtStart, on); }
    void setRegisterTypesAtStart(bool on) { setOn(RegisterTypesAtStart, on); }
    void setLoadLastList(bool on) { setOn(LoadLastList, on); }
    void setNumberListMenuColumns(bool on) { setOn(NumberListMenuColumns, on); }

    // The strip left visible by auto-hide as its text is kept (at most 3 characters, its
    // rule applied), and as pixels: 0 when the text is no number.
    QString autoHideStripText() const { return m_autoHideStripText; }
    void setAutoHideStripText(const QString &text);
    double autoHideStrip() const;
    // The list menu's entries per column as its text is kept (at most 5 characters, its
    // rule applied), and as the menu uses it: 1..65535, 30 for anything else.
    QString entriesPerColumnText() const { return m_entriesPerColumnText; }
    void setEntriesPerColumnText(const QString &text);
    int entriesPerColumn() const;

    // The chosen presence option of each window: 0..3 and 4..7, or kNoPresence.
    int mainPresence() const { return m_mainPresence; }
    int videoPresence() const { return m_videoPresence; }
    void setMainPresence(int option);
    void setVideoPresence(int option);
    // Chooses an option of either window (0..7).
    void choosePresence(int option);

    SearchScope searchScope() const { return m_searchScope; }
    void setSearchScope(SearchScope scope);
    // The drive text (a mount point or "所有硬盘") and the folder list joined by "|".
    QString searchDrive() const { return m_searchDrive; }
    void setSearchDrive(const QString &drive);
    QString searchFolders() const { return m_searchFolders; }
    void setSearchFolders(const QString &folders);

    // Each icon as a position in the icon list (not necessarily a valid one).
    int icon(Icon which) const { return m_icons[size_t(which)]; }
    void setIcon(Icon which, int position);
    int mainIcon() const { return icon(MainIcon); }
    int videoIcon() const { return icon(VideoIcon); }
    int fileTypeIcon() const { return icon(FileTypeIcon); }
    void setMainIcon(int position) { setIcon(MainIcon, position); }
    void setVideoIcon(int position) { setIcon(VideoIcon, position); }
    void setFileTypeIcon(int position) { setIcon(FileTypeIcon, position); }
    // The last position an icon can take: the icon list's last, 0 when it is empty.
    int lastIconPosition() const;
    // The name of an icon's file in the skins folder, empty when its position names none.
    QString iconFile(Icon which) const { return m_iconList.value(icon(which)); }

    // The positions of the file types to associate (in platform::associableExtensions()),
    // ascending, each once.
    QList<int> fileTypes() const { return m_fileTypes; }
    void setFileTypes(QList<int> positions);
    bool typeChosen(int position) const { return m_fileTypes.contains(position); }

    // The skins folder's skins and icons, sorted (the skin list and the icon list).
    QStringList skins() const { return m_skins; }
    void setSkins(const QStringList &skins);
    QStringList icons() const { return m_iconList; }
    // A new icon list takes back each icon position past its end: it becomes 0.
    void setIcons(const QStringList &icons);

signals:
    void mainAlwaysOnTopChanged(bool on);
    void videoAlwaysOnTopChanged(bool on);
    void severalInstancesChanged(bool on);
    void autoHideChanged(bool on);
    void scrollTitleChanged(bool on);
    void savePositionAtExitChanged(bool on);
    void playAtStartChanged(bool on);
    void registerTypesAtStartChanged(bool on);
    void loadLastListChanged(bool on);
    void numberListMenuColumnsChanged(bool on);
    void autoHideStripTextChanged(const QString &text);
    void entriesPerColumnTextChanged(const QString &text);
    void mainPresenceChanged(int option);
    void videoPresenceChanged(int option);
    void searchScopeChanged(zirbel::settings::SettingsModel::SearchScope scope);
    void searchDriveChanged(const QString &drive);
    void searchFoldersChanged(const QString &folders);
    void mainIconChanged(int position);
    void videoIconChanged(int position);
    void fileTypeIconChanged(int position);
    void fileTypesChanged(const QList<int> &positions);
    void skinsChanged(const QStringList &skins);
    void iconsChanged(const QStringList &icons);

private:
    // Sets a setting and signals its change, only when the value changes.
    template <typename T, typename Signal>
    void change(T &setting, const T &value, Signal changed)
    {
        if (setting == value)
            return;
        setting = value;
        emit(this->*changed)(setting);
    }

    std::array<bool, kSwitches> m_switches{};
    // The dialog's design texts until start-up reads the keys.
    QString m_autoHideStripText = QStringLiteral("100");
    QString m_entriesPerColumnText = QStringLiteral("30");
    int m_mainPresence = kNoPresence;
    int m_videoPresence = kNoPresence;
    SearchScope m_searchScope = SearchScope::OneDrive;
    QString m_searchDrive;
    QString m_searchFolders;
    std::array<int, kIcons> m_icons{};
    QList<int> m_fileTypes;
    QStringList m_skins;
    QStringList m_iconList;
};

} // namespace zirbel::settings
