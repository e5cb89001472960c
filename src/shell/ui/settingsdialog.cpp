/*
 * Builds the settings dialog by hand at fixed twip positions. Every switch box, presence button,
 * icon slider and preview is made first as a child of the dialog, then moved onto one of five
 * group-box pages by the create functions, and clicks on the page labels choose which page shows.
 * fillFrom copies a settings model into the controls and writeTo copies them back; follow connects
 * model signals so that some later changes show while the dialog is open. The dialog never closes
 * itself: the close box and reject both emit closeRequested, and an event filter handles
 * page-label clicks and digit-only typing.
 */
#include "shell/ui/settingsdialog.h"

#include "platform/mediatypes.h"
#include "platform/objectnames.h"
#include "platform/units.h"
#include "settings/searchscope.h"

#include "settings/searchscope.h"
#include "shell/settingsrules.h"
#include "shell/ui/checklistwidget.h"
#include "shell/ui/gaplabel.h"
#include "shell/ui/narrowcheckbox.h"
#include "skin/ui/bar.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace zirbel {

namespace {

using platform::arrayName;
using platform::twipsToPixels;

// The icon sliders' own pictures: a groove and a small knob, drawn at their design size
// (a track of 1500 x 165 twips, a thumb of 80 x 160).
struct IconSliderPictures
{
    QPixmap track;
    QPixmap thumb;
    // Used while the thumb is active; it differs from thumb only in its face colour.
    QPixmap activeThumb;
};

QPixmap knob(QColor face)
{
    // 5 x 11 pixels. With a one-pixel pen, drawRect(0, 0, 4, 10) covers exactly that area, 5 by
    // 11.
    QPixmap picture(5, 11);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QColor(90, 90, 90));
    painter.setBrush(face);
    painter.drawRect(0, 0, 4, 10);
    return picture;
}

const IconSliderPictures &iconSliderPictures()
{
    // Built on the first call and then shared by every icon slider.
    static const IconSliderPictures pictures = [] {
        QPixmap track(100, 11);
        track.fill(Qt::transparent);
        QPainter painter(&track);
        painter.setPen(QColor(128, 128, 128));
        // A grey line on row 4 and a white one on row 6 form the groove within the 11-pixel
        // height.
        painter.drawLine(0, 4, 99, 4);
        painter.setPen(Qt::white);
        painter.drawLine(0, 6, 99, 6);
        painter.end();
        return IconSliderPictures{track, knob(QColor(212, 208, 200)), knob(QColor(160, 180, 210))};
    }();
    return pictures;
}

// The dialog is laid out in twips.
QRect twips(int x, int y, int width, int height)
{
    return platform::twipsRect(x, y, width, height);
}

// The switches' captions and object names, in the order of SettingsModel::Switch.
const char *const switchCaptions[SettingsDialog::Model::kSwitches] = {
    "主窗口总在最前",
    "视窗总在最前",
    "允许同时启动多个Zirbel",
    "主窗口在屏幕边缘时自动隐藏",
    "主窗口中卷动媒体文件标题",
    "退出时保存播放进度",
    "启动时自动播放",
    // Read down the left column, then down the right one, two characters to a line.
    "启联动媒时体重类新型关",
    "启动时自动载入上次媒体文件列表",
    "显示列序号",
};

// The constructor gives box i the caption switchCaptions[i] and the name switchNames[i], so both
// tables must stay in Switch order.
const char *const switchNames[SettingsDialog::Model::kSwitches] = {
    "mainAlwaysOnTopBox",  "videoAlwaysOnTopBox",
    "severalInstancesBox", "autoHideBox",
    "scrollTitleBox",      "savePositionAtExitBox",
    "playAtStartBox",      "registerTypesAtStartBox",
    "loadLastListBox",     "numberListMenuColumnsBox",
};

// The main window's presence options, then the video window's, whose "both" carries a
// trailing space.
const char *const presenceCaptions[8] = {
    "只在任务栏", "只在系统栏", "任务栏/系统栏",  "不显示",
    "只在任务栏", "只在系统栏", "任务栏/系统栏 ", "不显示",
};

// The icon sliders' and previews' object names, in the order of SettingsModel::Icon.
const char *const iconNames[SettingsDialog::Model::kIcons] = {"mainIcon", "videoIcon",
                                                              "fileTypeIcon"};

// createLeftColumn indexes this by label position, so there must be an entry for each page label.
const char *const pageCaptions[5] = {"参数设置", "显示", "文件关联", "其它选项", "界面皮肤"};

// The page label of the page on show.
const QColor currentPageColor(0, 0, 192);

// The file-type list and the skin list are made this tall when the dialog loads.
constexpr int listHeight = 2580;

QGroupBox *group(QWidget *parent, const QString &title, const QRect &place)
{
    auto *box = new QGroupBox(title, parent);
    box->setGeometry(place);
    return box;
}

QLabel *label(QWidget *parent, const QString &text, const QRect &place)
{
    auto *caption = new QLabel(text, parent);
    caption->setGeometry(place);
    return caption;
}

} // namespace

SettingsDialog::SettingsDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("settingsDialog"));
    setWindowTitle(QStringLiteral("Zirbel_参数设置"));
    // Fixed size, no minimise or maximise box, no taskbar button (a tool window).
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // Not modal, so the player keeps running and a presence click takes effect while the dialog is
    // open.
    setModal(false);
    // The pages start at x 1680 and are 4095 twips wide, ending at 5775, inside this 5940-twip
    // width.
    setFixedSize(twipsToPixels(5940), twipsToPixels(3135));
    // Set before any control exists so that every control inherits it.
    setFont(QFont(QStringLiteral("SimSun"), 9));

    // Controls are made here and moved onto their pages below.
    for (int i = 0; i < Model::kSwitches; ++i) {
        const QString caption = QString::fromUtf8(switchCaptions[i]);
        // Only the register-at-start switch is a NarrowCheckBox, at two characters per line, for
        // its tall, narrow place on the association page.
        QCheckBox *box = i == Model::RegisterTypesAtStart ? new NarrowCheckBox(caption, 2, this)
                                                          : new QCheckBox(caption, this);
        box->setObjectName(QLatin1String(switchNames[i]));
        switchBoxes[size_t(i)] = box;
    }
    // Buttons 0..3 belong to the main window and 4..7 to the video window; createPresenceGroup
    // later gives each button its index as its group id.
    for (int i = 0; i < int(presenceButtons.size()); ++i) {
        presenceButtons[size_t(i)] = new QRadioButton(QString::fromUtf8(presenceCaptions[i]), this);
        presenceButtons[size_t(i)]->setObjectName(arrayName("presenceButton", i));
    }
    for (int i = 0; i < Model::kIcons; ++i) {
        // The slider control with its design range; filling narrows it to the icon list.
        Bar *slider = new Bar(this);
        slider->setObjectName(QLatin1String(iconNames[i]) + QStringLiteral("Slider"));
        slider->setThumbWidth(80);
        slider->setThumbHeight(160);
        const IconSliderPictures &pictures = iconSliderPictures();
        slider->setTrackPicture(pictures.track);
        slider->setThumbPicture(pictures.thumb);
        slider->setActiveThumbPicture(pictures.activeThumb);
        iconSliders[size_t(i)] = slider;
        iconPreviews[size_t(i)] = new QLabel(this);
        iconPreviews[size_t(i)]->setObjectName(QLatin1String(iconNames[i]) +
                                               QStringLiteral("Preview"));
        iconPreviews[size_t(i)]->setAlignment(Qt::AlignCenter);
    }
    // The groups are made before the pages, because createPresenceGroup and createOtherOptionsPage
    // add buttons to them.
    m_mainPresence = new QButtonGroup(this);
    m_videoPresence = new QButtonGroup(this);
    m_searchScope = new QButtonGroup(this);

    // Makes pageLabels, which the event-filter loop below needs.
    createLeftColumn();
    for (int i = 0; i < int(pages.size()); ++i) {
        pages[size_t(i)] = new QGroupBox(this);
        pages[size_t(i)]->setObjectName(arrayName("page", i));
        // Every page fills the area to the right of the left column.
        pages[size_t(i)]->setGeometry(twips(1680, 0, 4095, 3015));
        // The first page is on show before any page label is clicked.
        pages[size_t(i)]->setVisible(i == 0);
    }
    // Each create function moves controls made above onto its page, so all of those controls must
    // already exist.
    createParametersPage(pages[0]);
    createDisplayPage(pages[1]);
    createAssociationPage(pages[2]);
    createOtherOptionsPage(pages[3]);
    createSkinPage(pages[4]);

    // The filter turns a mouse release on a label into showPage.
    for (QLabel *pageLabel : pageLabels)
        pageLabel->installEventFilter(this);
    // The two number boxes take digits only, and their rules apply after any change.
    for (QLineEdit *box : {entriesPerColumnEdit, autoHideStripEdit})
        box->installEventFilter(this);
    // The text is set only where the rule changes it, so the textChanged that setText raises finds
    // the text already ruled and stops.
    connect(entriesPerColumnEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        const QString ruled = settings::entriesPerColumnRule(text);
        if (ruled != text)
            entriesPerColumnEdit->setText(ruled);
    });
    connect(autoHideStripEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        const QString ruled = settings::autoHideStripRule(text);
        if (ruled != text)
            autoHideStripEdit->setText(ruled);
    });
    // These buttons change only the selection; CheckListWidget turns that into ticks.
    connect(selectAllButton, &QPushButton::clicked, fileTypeList, &QListWidget::selectAll);
    connect(selectNoneButton, &QPushButton::clicked, fileTypeList, &QListWidget::clearSelection);
}

void SettingsDialog::showPage(int i)
{
    // An index outside the pages changes nothing.
    if (i < 0 || i >= int(pages.size()))
        return;
    for (size_t k = 0; k < pages.size(); ++k) {
        pages[k]->setVisible(false);
        // Going back to the dialog's palette clears the highlight from every label before one is
        // set.
        pageLabels[k]->setPalette(palette());
    }
    QPalette highlighted = pageLabels[size_t(i)]->palette();
    highlighted.setColor(QPalette::WindowText, currentPageColor);
    pageLabels[size_t(i)]->setPalette(highlighted);
    pages[size_t(i)]->setVisible(true);
}

int SettingsDialog::currentPage() const
{
    for (size_t k = 0; k < pages.size(); ++k) {
        // isHidden, not isVisible, so a page counts as current even while the dialog itself is
        // hidden.
        if (!pages[k]->isHidden())
            return int(k);
    }
    // -1 only if every page is hidden.
    return -1;
}

void SettingsDialog::selectPresence(QButtonGroup *group, int option)
{
    // button() finds only ids that belong to this group. The main group holds 0..3 and the video
    // group 4..7, so option 5 given to the main group falls through to clearing it.
    if (QAbstractButton *button = group->button(option)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked; none is chosen before start-up.
    group->setExclusive(false);
    for (QAbstractButton *button : group->buttons())
        button->setChecked(false);
    // Exclusive again once all buttons are unchecked; none is checked until one is clicked or
    // chosen.
    group->setExclusive(true);
}

void SettingsDialog::fillFrom(const Model &model)
{
    for (int i = 0; i < Model::kSwitches; ++i)
        switchBoxes[size_t(i)]->setChecked(model.isOn(Model::Switch(i)));
    // setText also runs the textChanged rules connected in the constructor, so stored text is
    // ruled on the way in.
    autoHideStripEdit->setText(model.autoHideStripText());
    entriesPerColumnEdit->setText(model.entriesPerColumnText());
    selectPresence(m_mainPresence, model.mainPresence());
    selectPresence(m_videoPresence, model.videoPresence());
    (model.searchScope() == Model::SearchScope::OneDrive ? oneDriveButton : foldersButton)
        ->setChecked(true);
    searchDriveBox->setEditText(model.searchDrive());
    searchFoldersEdit->setText(model.searchFolders());
    for (int i = 0; i < Model::kIcons; ++i) {
        Bar *slider = iconSliders[size_t(i)];
        // Each fill sets the range to the icon list's last position before it sets the stored
        // index.
        slider->setMax(model.lastIconPosition());
        slider->setValue(model.icon(Model::Icon(i)));
        // Reading the value places the thumb.
        slider->value();
    }
    for (int row = 0; row < fileTypeList->count(); ++row)
        fileTypeList->item(row)->setSelected(model.typeChosen(row));
    QStringList shown;
    for (int row = 0; row < skinList->count(); ++row)
        shown << skinList->item(row)->text();
    // The skin list keeps its selection while the skins stay the same.
    if (shown != model.skins()) {
        // Rebuilt only when the names differ, which clears the selection.
        skinList->clear();
        skinList->addItems(model.skins());
    }
}

// Does the reverse of fillFrom, except for presence, which is stored on each click, and skins,
// which skinClicked stores.
void SettingsDialog::writeTo(Model &model) const
{
    for (int i = 0; i < Model::kSwitches; ++i)
        model.setOn(Model::Switch(i), switchBoxes[size_t(i)]->isChecked());
    for (int i = 0; i < Model::kIcons; ++i)
        model.setIcon(Model::Icon(i), iconSliders[size_t(i)]->value());
    model.setSearchScope(oneDriveButton->isChecked() ? Model::SearchScope::OneDrive
                                                     : Model::SearchScope::Folders);
    model.setSearchDrive(searchDriveBox->currentText());
    model.setSearchFolders(searchFoldersEdit->text());
    model.setEntriesPerColumnText(entriesPerColumnEdit->text());
    model.setAutoHideStripText(autoHideStripEdit->text());
    // Rows go in as indices in list order: rows 0 and 3 selected give {0, 3}.
    QList<int> chosen;
    for (int row = 0; row < fileTypeList->count(); ++row) {
        if (fileTypeList->item(row)->isSelected())
            chosen << row;
    }
    model.setFileTypes(chosen);
}

void SettingsDialog::follow(const Model &model)
{
    // Only video always-on-top and the two presence choices follow the model live; the other
    // controls wait for the next fillFrom.
    connect(&model, &Model::videoAlwaysOnTopChanged, switchBoxes[size_t(Model::VideoAlwaysOnTop)],
            &QCheckBox::setChecked);
    connect(&model, &Model::mainPresenceChanged, this,
            [this](int option) { selectPresence(m_mainPresence, option); });
    connect(&model, &Model::videoPresenceChanged, this,
            [this](int option) { selectPresence(m_videoPresence, option); });
}

void SettingsDialog::closeEvent(QCloseEvent *event)
{
    // The close is refused; the dialog stays until applySettings hides it.
    event->ignore();
    emit closeRequested();
}

void SettingsDialog::reject()
{
    // Escape takes the same path as the close box and skips QDialog's own reject, so the settings
    // are applied before the dialog hides.
    emit closeRequested();
}

bool SettingsDialog::eventFilter(QObject *watched, QEvent *event)
{
    // A release on a page label switches the page and consumes the event.
    if (event->type() == QEvent::MouseButtonRelease) {
        for (size_t k = 0; k < pageLabels.size(); ++k) {
            if (watched == pageLabels[k]) {
                showPage(int(k));
                return true;
            }
        }
    }
    if (event->type() == QEvent::KeyPress &&
        (watched == entriesPerColumnEdit || watched == autoHideStripEdit)) {
        // Typed characters other than digits are dropped, Backspace among them; Delete,
        // the arrows and the other editing keys still work.
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Backspace)
            return true;
        const QString text = key->text();
        // True only for a single ASCII digit.
        const bool digit = text.size() == 1 && text.at(0) >= u'0' && text.at(0) <= u'9';
        // Printable text other than a digit is swallowed. Keys with no text or with control text,
        // such as Enter, Tab and the arrows, go on.
        if (!text.isEmpty() && text.at(0).isPrint() && !digit)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void SettingsDialog::createLeftColumn()
{
    picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("picture"));
    picture->setGeometry(twips(60, 60, 1560, 720));

    for (int i = 0; i < int(pageLabels.size()); ++i) {
        pageLabels[size_t(i)] =
            label(this, QString::fromUtf8(pageCaptions[i]), twips(120, 900 + i * 330, 1440, 300));
        pageLabels[size_t(i)]->setObjectName(arrayName("pageLabel", i));
        pageLabels[size_t(i)]->setAlignment(Qt::AlignCenter);
    }
    // The first label starts out highlighted, to match page 0 being the one on show.
    QPalette highlighted = pageLabels[0]->palette();
    highlighted.setColor(QPalette::WindowText, currentPageColor);
    pageLabels[0]->setPalette(highlighted);

    okButton = new QPushButton(QStringLiteral("确  定"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setGeometry(twips(240, 2640, 1200, 375));
}

void SettingsDialog::createParametersPage(QWidget *page)
{
    int top = 240;
    // Every switch goes here except the two placed on other pages, register at start and numbered
    // columns. They sit 330 twips apart from y 240, so the last one is at 2550.
    for (const Model::Switch i :
         {Model::MainAlwaysOnTop, Model::VideoAlwaysOnTop, Model::SeveralInstances, Model::AutoHide,
          Model::ScrollTitle, Model::SavePositionAtExit, Model::PlayAtStart, Model::LoadLastList}) {
        switchBoxes[size_t(i)]->setParent(page);
        switchBoxes[size_t(i)]->setGeometry(twips(240, top, 3700, 255));
        top += 330;
    }
}

// Puts four radio buttons, starting at first, into one group box along with the window's icon
// slider and preview.
void SettingsDialog::createPresenceGroup(QWidget *page, const QString &title, int top, int first,
                                         Model::Icon icon, QButtonGroup *options)
{
    QGroupBox *box = group(page, title, twips(120, top, 3855, 1380));
    for (int k = 0; k < 4; ++k) {
        QRadioButton *option = presenceButtons[size_t(first + k)];
        option->setParent(box);
        // Two columns 1680 twips apart and two rows 300 apart: k 3 lands at (1920, 600).
        option->setGeometry(twips(240 + (k % 2) * 1680, 300 + (k / 2) * 300, 1575, 255));
        // The group id is the option number. The video group's buttons get ids 4..7, which is what
        // idClicked reports and what selectPresence looks up.
        options->addButton(option, first + k);
    }
    iconSliders[size_t(icon)]->setParent(box);
    iconSliders[size_t(icon)]->setGeometry(twips(240, 1020, 1500, 165));
    iconPreviews[size_t(icon)]->setParent(box);
    iconPreviews[size_t(icon)]->setGeometry(twips(3120, 840, 480, 480));
}

void SettingsDialog::createDisplayPage(QWidget *page)
{
    createPresenceGroup(page, QStringLiteral("主窗口显示位置"), 90, 0, Model::MainIcon,
                        m_mainPresence);
    createPresenceGroup(page, QStringLiteral("视窗显示位置"), 1560, 4, Model::VideoIcon,
                        m_videoPresence);
}

void SettingsDialog::createAssociationPage(QWidget *page)
{
    auto *types = new CheckListWidget(page);
    // One entry for each associable extension, in that function's order. The row numbers are what
    // typeChosen and setFileTypes use.
    for (const QString &type : platform::associableExtensions())
        types->addEntry(type);
    fileTypeList = types;
    fileTypeList->setObjectName(QStringLiteral("fileTypeList"));
    fileTypeList->setGeometry(twips(120, 120, 1455, listHeight));

    selectAllButton = new QPushButton(QStringLiteral("全 选"), page);
    selectAllButton->setObjectName(QStringLiteral("selectAllButton"));
    selectAllButton->setGeometry(twips(1695, 120, 1095, 375));
    selectNoneButton = new QPushButton(QStringLiteral("全不选"), page);
    selectNoneButton->setObjectName(QStringLiteral("selectNoneButton"));
    selectNoneButton->setGeometry(twips(1695, 600, 1095, 375));

    // Only two characters wide: its caption runs down the box.
    QCheckBox *registerAtStart = switchBoxes[size_t(Model::RegisterTypesAtStart)];
    registerAtStart->setParent(page);
    registerAtStart->setGeometry(twips(3120, 120, 735, 1215));

    // Here the preview sits under the slider, where the presence groups put it to the right.
    QGroupBox *icon = group(page, QStringLiteral("关联文件图标"), twips(1695, 1440, 2280, 1260));
    iconSliders[Model::FileTypeIcon]->setParent(icon);
    iconSliders[Model::FileTypeIcon]->setGeometry(twips(240, 420, 1500, 165));
    iconPreviews[Model::FileTypeIcon]->setParent(icon);
    iconPreviews[Model::FileTypeIcon]->setGeometry(twips(240, 720, 480, 480));
}

void SettingsDialog::createOtherOptionsPage(QWidget *page)
{
    QGroupBox *autoHide =
        group(page, QStringLiteral("主窗口自动隐藏设置"), twips(120, 90, 3855, 720));
    // The text box sits on the run of blanks between the colon and "px", made wide enough
    // for three digits.
    auto *strip = new GapLabel(QStringLiteral("自动隐藏时显示的象素为(0-500)：      px"), autoHide);
    strip->setGeometry(twips(120, 330, 3675, 255));
    autoHideStripEdit = new QLineEdit(QStringLiteral("100"), autoHide);
    autoHideStripEdit->setObjectName(QStringLiteral("autoHideStripEdit"));
    autoHideStripEdit->setMaxLength(3);
    autoHideStripEdit->setAlignment(Qt::AlignCenter);
    // The minimum gap is three zeros in the edit's font plus 12 pixels.
    strip->setMinimumGap(autoHideStripEdit->fontMetrics().horizontalAdvance(QStringLiteral("000")) +
                         12);
    // gapRect is in the label's coordinates; moving it by the label's position gives the group
    // box's coordinates, where the edit lives.
    const QRect gap = strip->gapRect().translated(strip->pos());
    // Only the left edge and the width come from the gap; the vertical place is fixed in twips.
    autoHideStripEdit->setGeometry(gap.left(), twipsToPixels(300), gap.width(), twipsToPixels(285));

    QGroupBox *listMenu =
        group(page, QStringLiteral("媒体文件列表菜单"), twips(120, 900, 3855, 720));
    label(listMenu, QStringLiteral("每列显示数目："), twips(240, 345, 1260, 255));
    entriesPerColumnEdit = new QLineEdit(QStringLiteral("30"), listMenu);
    entriesPerColumnEdit->setObjectName(QStringLiteral("entriesPerColumnEdit"));
    entriesPerColumnEdit->setMaxLength(5);
    entriesPerColumnEdit->setGeometry(twips(1500, 300, 735, 285));
    QCheckBox *columnNumbers = switchBoxes[size_t(Model::NumberListMenuColumns)];
    columnNumbers->setParent(listMenu);
    columnNumbers->setGeometry(twips(2400, 330, 1335, 255));

    QGroupBox *search = group(page, QStringLiteral("硬盘搜索选项"), twips(120, 1710, 3855, 1260));
    oneDriveButton = new QRadioButton(QStringLiteral("搜索指定硬盘分区："), search);
    oneDriveButton->setObjectName(QStringLiteral("oneDriveButton"));
    oneDriveButton->setGeometry(twips(240, 300, 2040, 255));
    searchDriveBox = new QComboBox(search);
    searchDriveBox->setObjectName(QStringLiteral("searchDriveBox"));
    // Editable so that it can show any stored drive text, but typing is refused: only the
    // list chooses.
    searchDriveBox->setEditable(true);
    searchDriveBox->setInsertPolicy(QComboBox::NoInsert);
    searchDriveBox->addItems(localDrives());
    searchDriveBox->addItem(allDrivesText());
    // Starts on the all-drives entry until fillFrom puts in the stored text.
    searchDriveBox->setEditText(allDrivesText());
    searchDriveBox->lineEdit()->setReadOnly(true);
    searchDriveBox->setGeometry(twips(2340, 255, 1395, 300));
    foldersButton =
        new QRadioButton(QStringLiteral("搜索指定文件夹(多个路径用\"|\"隔开)："), search);
    foldersButton->setObjectName(QStringLiteral("foldersButton"));
    foldersButton->setGeometry(twips(240, 600, 3495, 255));
    searchFoldersEdit = new QLineEdit(defaultSearchFolders(), search);
    searchFoldersEdit->setObjectName(QStringLiteral("searchFoldersEdit"));
    searchFoldersEdit->setGeometry(twips(240, 900, 3495, 285));
    // The ids are the SearchScope values, so the group's ids match the model's enum.
    m_searchScope->addButton(oneDriveButton, int(Model::SearchScope::OneDrive));
    m_searchScope->addButton(foldersButton, int(Model::SearchScope::Folders));
    // The drive scope is checked by default until the first fill.
    oneDriveButton->setChecked(true);
}

void SettingsDialog::createSkinPage(QWidget *page)
{
    skinList = new QListWidget(page);
    skinList->setObjectName(QStringLiteral("skinList"));
    // The same height as the file-type list.
    skinList->setGeometry(twips(120, 120, 3855, listHeight));
}

} // namespace zirbel
