/*
 * Checks the settings dialog as it is built, without showing it. It covers each named control's
 * class, caption, page and titled group, and that the dialog's public member pointers point at
 * those same controls. It also covers the window's fixed size, flags and font, which page starts
 * visible, and how the file-type list, icon sliders, option-button groups and drive box behave. A
 * global environment creates the one QApplication after pointing the user's music and videos
 * folders at fixed paths, so the initial text of the folders edit can be compared exactly. The
 * helpers pageOf, groupOf and captionOf read a control's place and text from the widget tree for
 * the table-driven test.
 */
#include "platform/mediatypes.h"
#include "shell/ui/settingsdialog.h"
#include "skin/ui/bar.h"

#include "support/testsupport.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace zirbel;

namespace {

// One application for the whole test program, with the user's music and videos folders
// set where the folder box's design text can be predicted.
class WidgetEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // The temporary folder must exist before the user-dirs file can be written into it; ASSERT
        // stops setup here if it could not be created.
        ASSERT_TRUE(m_config.isValid());
        // These two folders, each with a trailing slash and joined by "|", are what
        // searchFoldersEdit is expected to show in the control table below.
        ASSERT_TRUE(test::writeFile(m_config.path() + QStringLiteral("/user-dirs.dirs"),
                                    "XDG_MUSIC_DIR=\"/srv/媒体/音乐\"\n"
                                    "XDG_VIDEOS_DIR=\"/srv/媒体/视频\"\n"));
        // The variable is set before the application and any dialog exist, so every SettingsDialog
        // built later reads this config folder rather than the real user's.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        // QApplication keeps references to argc and argv, so both live in members that outlive
        // m_app rather than in locals.
        m_app = std::make_unique<QApplication>(m_argc, m_argv);
    }
    // The application is destroyed here, while m_config still exists; the temporary folder is
    // removed only when the environment object itself is destroyed.
    void TearDown() override { m_app.reset(); }

private:
    QTemporaryDir m_config;
    int m_argc = 1;
    // A writable char array, because argv entries are char* and a string literal could not be used
    // there.
    char m_name[20] = "shell_widget_tests";
    char *m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_app;
};

// googletest takes ownership of the environment and runs its SetUp once, before the first test;
// the pointer is kept only so that the call runs at static initialisation.
const auto *const environment = ::testing::AddGlobalTestEnvironment(new WidgetEnvironment);

// The page (0..4) a control is on, or -1 when it sits on the dialog itself.
int pageOf(const QWidget *control)
{
    // Walks every ancestor, not just the parent, so a control nested inside a titled group still
    // reports the page that holds the group.
    for (const QWidget *w = control->parentWidget(); w; w = w->parentWidget()) {
        // Only the five names page(0) to page(4) count; a control whose ancestors have none of
        // them gets -1.
        for (int i = 0; i < 5; ++i) {
            if (w->objectName() == QStringLiteral("page(%1)").arg(i))
                return i;
        }
    }
    return -1;
}

// The title of the group inside a page that holds a control, empty when none does.
QString groupOf(const QWidget *control)
{
    // Only the direct parent is checked. A parent whose name starts with "page(" is a page, not a
    // group, so a control placed straight on a page yields an empty title.
    const auto *box = qobject_cast<const QGroupBox *>(control->parentWidget());
    return box && !box->objectName().startsWith(QStringLiteral("page(")) ? box->title() : QString();
}

// The text a row's caption column is compared with: a button's or label's text, an edit's
// contents, or a combo box's current item; any other widget, such as a list or a slider, yields an
// empty string.
QString captionOf(const QWidget *control)
{
    // QAbstractButton covers check boxes, radio buttons and push buttons alike.
    if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->text();
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    if (const auto *edit = qobject_cast<const QLineEdit *>(control))
        return edit->text();
    if (const auto *combo = qobject_cast<const QComboBox *>(control))
        return combo->currentText();
    return {};
}

// googletest builds a new fixture for each test, so every test starts from a freshly constructed
// dialog whose state no earlier test has changed.
class SettingsDialogTest : public ::testing::Test
{
protected:
    SettingsDialog dialog;
};

} // namespace

TEST_F(SettingsDialogTest, EveryNamedControlHasItsTypeCaptionAndPlace)
{
    // One row per expected control. The type is compared by class name through QObject::inherits,
    // so a namespaced class must be written with its namespace, as zirbel::Bar is.
    struct Row
    {
        const char *name;
        const char *type;
        const char *caption; // empty for controls without one
        int page;            // -1: beside the pages
        const char *group;   // the titled group inside the page, empty for none
    } rows[] = {
        {"picture", "QLabel", "", -1, ""},
        {"pageLabel(0)", "QLabel", "参数设置", -1, ""},
        {"pageLabel(1)", "QLabel", "显示", -1, ""},
        {"pageLabel(2)", "QLabel", "文件关联", -1, ""},
        {"pageLabel(3)", "QLabel", "其它选项", -1, ""},
        {"pageLabel(4)", "QLabel", "界面皮肤", -1, ""},
        {"okButton", "QPushButton", "确  定", -1, ""},

        {"mainAlwaysOnTopBox", "QCheckBox", "主窗口总在最前", 0, ""},
        {"videoAlwaysOnTopBox", "QCheckBox", "视窗总在最前", 0, ""},
        {"severalInstancesBox", "QCheckBox", "允许同时启动多个Zirbel", 0, ""},
        {"autoHideBox", "QCheckBox", "主窗口在屏幕边缘时自动隐藏", 0, ""},
        {"scrollTitleBox", "QCheckBox", "主窗口中卷动媒体文件标题", 0, ""},
        {"savePositionAtExitBox", "QCheckBox", "退出时保存播放进度", 0, ""},
        {"playAtStartBox", "QCheckBox", "启动时自动播放", 0, ""},
        {"loadLastListBox", "QCheckBox", "启动时自动载入上次媒体文件列表", 0, ""},

        {"presenceButton(0)", "QRadioButton", "只在任务栏", 1, "主窗口显示位置"},
        {"presenceButton(1)", "QRadioButton", "只在系统栏", 1, "主窗口显示位置"},
        {"presenceButton(2)", "QRadioButton", "任务栏/系统栏", 1, "主窗口显示位置"},
        {"presenceButton(3)", "QRadioButton", "不显示", 1, "主窗口显示位置"},
        {"mainIconSlider", "zirbel::Bar", "", 1, "主窗口显示位置"},
        {"mainIconPreview", "QLabel", "", 1, "主窗口显示位置"},
        {"presenceButton(4)", "QRadioButton", "只在任务栏", 1, "视窗显示位置"},
        {"presenceButton(5)", "QRadioButton", "只在系统栏", 1, "视窗显示位置"},
        {"presenceButton(6)", "QRadioButton", "任务栏/系统栏 ", 1, "视窗显示位置"},
        {"presenceButton(7)", "QRadioButton", "不显示", 1, "视窗显示位置"},
        {"videoIconSlider", "zirbel::Bar", "", 1, "视窗显示位置"},
        {"videoIconPreview", "QLabel", "", 1, "视窗显示位置"},

        {"fileTypeList", "QListWidget", "", 2, ""},
        {"selectAllButton", "QPushButton", "全 选", 2, ""},
        {"selectNoneButton", "QPushButton", "全不选", 2, ""},
        {"registerTypesAtStartBox", "QCheckBox", "启联动媒时体重类新型关", 2, ""},
        {"fileTypeIconSlider", "zirbel::Bar", "", 2, "关联文件图标"},
        {"fileTypeIconPreview", "QLabel", "", 2, "关联文件图标"},

        {"autoHideStripEdit", "QLineEdit", "100", 3, "主窗口自动隐藏设置"},
        {"entriesPerColumnEdit", "QLineEdit", "30", 3, "媒体文件列表菜单"},
        {"numberListMenuColumnsBox", "QCheckBox", "显示列序号", 3, "媒体文件列表菜单"},
        {"oneDriveButton", "QRadioButton", "搜索指定硬盘分区：", 3, "硬盘搜索选项"},
        {"searchDriveBox", "QComboBox", "所有硬盘", 3, "硬盘搜索选项"},
        {"foldersButton", "QRadioButton", "搜索指定文件夹(多个路径用\"|\"隔开)：", 3,
         "硬盘搜索选项"},
        {"searchFoldersEdit", "QLineEdit", "/srv/媒体/音乐/|/srv/媒体/视频/", 3, "硬盘搜索选项"},

        {"skinList", "QListWidget", "", 4, ""},
    };
    // Each row is checked in isolation; streaming the name into each expectation reports which
    // control failed.
    for (const Row &row : rows) {
        const QString name = QString::fromUtf8(row.name);
        // findChildren searches the whole subtree by object name, so the count of 1 also proves
        // that the name is unique across all pages.
        const auto matches = dialog.findChildren<QWidget *>(name);
        // ASSERT rather than EXPECT, because front() on an empty list would be undefined.
        ASSERT_EQ(matches.size(), 1) << row.name;
        const QWidget *control = matches.front();
        EXPECT_TRUE(control->inherits(row.type)) << row.name;
        EXPECT_EQ(captionOf(control), QString::fromUtf8(row.caption)) << row.name;
        EXPECT_EQ(pageOf(control), row.page) << row.name;
        EXPECT_EQ(groupOf(control), QString::fromUtf8(row.group)) << row.name;
    }
}

// Checks that the dialog's public arrays and pointers point at the widgets found by name above.
// Code that reaches controls through the members therefore sees the same objects the table
// describes.
TEST_F(SettingsDialogTest, MembersAreTheControlsOfTheirNames)
{
    // The ASSERT returns only from the lambda, so a null member skips its own name check and the
    // loops go on to the next member.
    auto expectNamed = [](const QWidget *member, const QString &name) {
        ASSERT_NE(member, nullptr) << name.toStdString();
        EXPECT_EQ(member->objectName(), name);
    };
    // Listed in the order of the switch indices in SettingsDialog::Model; switchBoxes[i] must be
    // the box named at position i.
    const char *const switches[] = {
        "mainAlwaysOnTopBox",  "videoAlwaysOnTopBox",
        "severalInstancesBox", "autoHideBox",
        "scrollTitleBox",      "savePositionAtExitBox",
        "playAtStartBox",      "registerTypesAtStartBox",
        "loadLastListBox",     "numberListMenuColumnsBox",
    };
    for (int i = 0; i < SettingsDialog::Model::kSwitches; ++i)
        expectNamed(dialog.switchBoxes[size_t(i)], QLatin1String(switches[i]));
    // Eight presence buttons: indices 0 to 3 belong to the main window and 4 to 7 to the video
    // window, as the group test below relies on.
    for (int i = 0; i < 8; ++i)
        expectNamed(dialog.presenceButtons[size_t(i)], QStringLiteral("presenceButton(%1)").arg(i));
    for (int i = 0; i < 5; ++i) {
        expectNamed(dialog.pageLabels[size_t(i)], QStringLiteral("pageLabel(%1)").arg(i));
        expectNamed(dialog.pages[size_t(i)], QStringLiteral("page(%1)").arg(i));
    }
    const char *const sliders[] = {"mainIconSlider", "videoIconSlider", "fileTypeIconSlider"};
    const char *const previews[] = {"mainIconPreview", "videoIconPreview", "fileTypeIconPreview"};
    // The three icon sliders and the three previews are paired by index: main window, video
    // window, then file-type icon.
    for (int i = 0; i < SettingsDialog::Model::kIcons; ++i) {
        expectNamed(dialog.iconSliders[size_t(i)], QLatin1String(sliders[i]));
        expectNamed(dialog.iconPreviews[size_t(i)], QLatin1String(previews[i]));
    }
    expectNamed(dialog.picture, QStringLiteral("picture"));
    expectNamed(dialog.oneDriveButton, QStringLiteral("oneDriveButton"));
    expectNamed(dialog.foldersButton, QStringLiteral("foldersButton"));
    expectNamed(dialog.searchFoldersEdit, QStringLiteral("searchFoldersEdit"));
    expectNamed(dialog.entriesPerColumnEdit, QStringLiteral("entriesPerColumnEdit"));
    expectNamed(dialog.autoHideStripEdit, QStringLiteral("autoHideStripEdit"));
    expectNamed(dialog.searchDriveBox, QStringLiteral("searchDriveBox"));
    expectNamed(dialog.fileTypeList, QStringLiteral("fileTypeList"));
    expectNamed(dialog.skinList, QStringLiteral("skinList"));
    expectNamed(dialog.selectAllButton, QStringLiteral("selectAllButton"));
    expectNamed(dialog.selectNoneButton, QStringLiteral("selectNoneButton"));
    expectNamed(dialog.okButton, QStringLiteral("okButton"));
}

// Checks the window's fixed size, its flags and the font used by its edits, all taken from a
// dialog that has been constructed but not shown.
TEST_F(SettingsDialogTest, IsAHiddenFixedToolWindowWithoutMinimiseOrMaximise)
{
    EXPECT_EQ(dialog.objectName(), QStringLiteral("settingsDialog"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Zirbel_参数设置"));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.isModal());
    // 5940 x 3135 twips.
    EXPECT_EQ(dialog.minimumSize(), QSize(396, 209));
    EXPECT_EQ(dialog.maximumSize(), QSize(396, 209));
    // A tool window gets no taskbar button.
    EXPECT_EQ(dialog.windowType(), Qt::Tool);
    // The close button stays while minimise and maximise are both absent.
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    // The family is compared by the name that was requested, so the test does not depend on which
    // fonts are installed.
    EXPECT_EQ(dialog.entriesPerColumnEdit->font().family(), QStringLiteral("SimSun"));
    EXPECT_EQ(dialog.entriesPerColumnEdit->font().pointSize(), 9);
}

// Checks that all five pages share one place and that only page 0 starts visible, with its label
// drawn in the highlight colour.
TEST_F(SettingsDialogTest, FirstPageIsOnShowAndItsLabelIsBlue)
{
    // 1680 / 15 = 112, 4095 / 15 = 273 and 3015 / 15 = 201, so every page fills the same rectangle
    // and only its visibility tells them apart.
    for (int i = 0; i < 5; ++i) {
        // 1680, 0 and 4095 x 3015 twips.
        EXPECT_EQ(dialog.pages[size_t(i)]->geometry(), QRect(112, 0, 273, 201)) << i;
        // isVisibleTo asks whether the page would show once the dialog is shown, which works while
        // the dialog itself is still hidden.
        EXPECT_EQ(dialog.pages[size_t(i)]->isVisibleTo(&dialog), i == 0) << i;
        const QColor colour = dialog.pageLabels[size_t(i)]->palette().color(QPalette::WindowText);
        // Only page 0's label may use the colour (0, 0, 192); each other label must use some other
        // colour.
        EXPECT_EQ(colour == QColor(0, 0, 192), i == 0) << i;
    }
}

TEST_F(SettingsDialogTest, TextBoxesHoldTheirDesignLengths)
{
    // maxLength limits how many characters can be typed into each edit.
    EXPECT_EQ(dialog.entriesPerColumnEdit->maxLength(), 5);
    EXPECT_EQ(dialog.autoHideStripEdit->maxLength(), 3);
}

// The pixel-size edit sits over a run of blanks inside its label's text. The test renders the
// label and the edit on their own and classifies dark pixels by column.
TEST_F(SettingsDialogTest, AutoHideBoxSitsOnTheBlanksOfItsLabelWithBothEndsVisible)
{
    QLabel *seepix = nullptr;
    for (QLabel *label : dialog.findChildren<QLabel *>()) {
        // The blanks before "px" are part of the text, so the text must match exactly, blanks
        // included.
        if (label->text() == QStringLiteral("自动隐藏时显示的象素为(0-500)：      px"))
            seepix = label;
    }
    ASSERT_NE(seepix, nullptr);
    // Both widgets must share a parent; otherwise the two geometries would be in different
    // coordinates.
    ASSERT_EQ(seepix->parentWidget(), dialog.autoHideStripEdit->parentWidget());
    // Moves the edit's rectangle into the label's own coordinates, because the label's image is
    // rendered with its top-left corner at (0, 0).
    const QRect box = dialog.autoHideStripEdit->geometry().translated(-seepix->pos());
    EXPECT_TRUE(box.intersects(seepix->rect()));

    // The label's own ink: the text before the blanks left of the box, "px" right of it,
    // nothing under it, and nothing cut off at the label's edge.
    QImage image(seepix->size(), QImage::Format_ARGB32);
    // A white background makes any pixel darker than grey 128 count as ink, whatever the style
    // paints.
    image.fill(Qt::white);
    seepix->render(&image);
    int inkLeftOfBox = 0, inkUnderBox = 0, inkRightOfBox = 0, rightmostInk = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (qGray(image.pixel(x, y)) >= 128)
                continue;
            rightmostInk = x;
            if (x < box.left())
                ++inkLeftOfBox;
            else if (x > box.right())
                ++inkRightOfBox;
            else
                ++inkUnderBox;
        }
    }
    EXPECT_GT(inkLeftOfBox, 0);
    EXPECT_EQ(inkUnderBox, 0);
    EXPECT_GT(inkRightOfBox, 0);
    // Ink in the last column would mean the text runs into the label's right edge and is cut off.
    EXPECT_LT(rightmostInk, image.width() - 1);

    // Three digits show whole in the box.
    dialog.autoHideStripEdit->setText(QStringLiteral("888"));
    QImage digits(dialog.autoHideStripEdit->size(), QImage::Format_ARGB32);
    digits.fill(Qt::white);
    dialog.autoHideStripEdit->render(&digits);
    // A three-pixel margin on each side skips the edit's frame, so that only the text is counted
    // as ink.
    const int frame = 3;
    int firstInk = digits.width(), lastInk = -1;
    for (int x = frame; x < digits.width() - frame; ++x) {
        for (int y = frame; y < digits.height() - frame; ++y) {
            if (qGray(digits.pixel(x, y)) < 128) {
                firstInk = std::min(firstInk, x);
                lastInk = std::max(lastInk, x);
            }
        }
    }
    // The width of the painted digits, plus 3 pixels of slack, must reach the font's advance for
    // "888"; a narrower run would mean the box clips the digits.
    EXPECT_GE(lastInk - firstInk + 3,
              dialog.autoHideStripEdit->fontMetrics().horizontalAdvance(QStringLiteral("888")));

    bool perColumnLabel = false;
    for (QLabel *label : dialog.findChildren<QLabel *>()) {
        // The label is searched for among all labels but must share the edit's parent, which ties
        // it to that edit's group.
        perColumnLabel |= label->text() == QStringLiteral("每列显示数目：") &&
                          label->parentWidget() == dialog.entriesPerColumnEdit->parentWidget();
    }
    EXPECT_TRUE(perColumnLabel);
}

// Checks that the file-type list holds exactly the associable extensions, in the same order, each
// one checkable and unticked.
TEST_F(SettingsDialogTest, FileTypeListOffersEveryAssociableTypeUnticked)
{
    // The old 28 first, at the positions option.ini keeps (the media table's own test).
    const QStringList types = zirbel::platform::associableExtensions();
    QListWidget *list = dialog.fileTypeList;
    ASSERT_EQ(list->count(), types.size());
    for (int row = 0; row < list->count(); ++row) {
        const QListWidgetItem *entry = list->item(row);
        EXPECT_EQ(entry->text(), types[row]) << row;
        EXPECT_TRUE(entry->flags() & Qt::ItemIsUserCheckable) << row;
        EXPECT_EQ(entry->checkState(), Qt::Unchecked) << row;
        EXPECT_FALSE(entry->isSelected()) << row;
    }
    // MultiSelection lets one click toggle an item without clearing the others, which the
    // select-all and select-none buttons and the ticks below rely on.
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::MultiSelection);
    // 2580 twips high, as is the skin list; the skin list starts empty.
    EXPECT_EQ(list->height(), 172);
    EXPECT_EQ(dialog.skinList->height(), 172);
    EXPECT_EQ(dialog.skinList->count(), 0);
}

// Ticks and selection mirror each other both ways: selecting an item ticks it, ticking selects it,
// unticking deselects it, and selectAll and clearSelection tick and untick every item.
TEST_F(SettingsDialogTest, FileTypeTicksAreTheSelection)
{
    QListWidget *list = dialog.fileTypeList;
    list->item(13)->setSelected(true);
    EXPECT_EQ(list->item(13)->checkState(), Qt::Checked);
    list->item(20)->setCheckState(Qt::Checked);
    EXPECT_TRUE(list->item(20)->isSelected());
    list->item(13)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(list->item(13)->isSelected());
    list->selectAll();
    EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
    // Item 27 is the last of the first 28 types; the checks on item 0 and on the last item cover
    // both ends of the list.
    EXPECT_EQ(list->item(27)->checkState(), Qt::Checked);
    EXPECT_EQ(list->item(list->count() - 1)->checkState(), Qt::Checked);
    EXPECT_EQ(list->selectedItems().size(), list->count());
    list->clearSelection();
    EXPECT_EQ(list->item(20)->checkState(), Qt::Unchecked);
    EXPECT_EQ(list->selectedItems().size(), 0);
}

// Every icon slider is compared with the design values for range, start value, size and thumb, and
// must have all three pictures loaded.
TEST_F(SettingsDialogTest, IconSlidersHaveTheSliderControlsDesignRangeAndSize)
{
    for (Bar *slider : dialog.iconSliders) {
        EXPECT_EQ(slider->min(), 0);
        EXPECT_EQ(slider->max(), 1000);
        EXPECT_EQ(slider->value(), 0);
        // 1500 x 165 twips, a thumb of 80 x 160 with its own pictures.
        EXPECT_EQ(slider->size(), QSize(100, 11));
        EXPECT_EQ(slider->thumbWidth(), 80);
        EXPECT_EQ(slider->thumbHeight(), 160);
        EXPECT_FALSE(slider->trackPicture().isNull());
        EXPECT_FALSE(slider->thumbPicture().isNull());
        EXPECT_FALSE(slider->activeThumbPicture().isNull());
    }
}

// Checking buttons in turn shows the three exclusive sets. Button 3 replaces 1 in the main
// window's set, button 4 replaces 6 in the video window's set, and foldersButton unchecks
// oneDriveButton.
TEST_F(SettingsDialogTest, OptionButtonsFormThreeIndependentSets)
{
    EXPECT_TRUE(dialog.oneDriveButton->isChecked()) << "the drive choice is on by design";
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(dialog.presenceButtons[size_t(i)]->isChecked()) << i;

    dialog.presenceButtons[1]->setChecked(true);
    dialog.presenceButtons[6]->setChecked(true);
    dialog.foldersButton->setChecked(true);
    dialog.presenceButtons[3]->setChecked(true);
    dialog.presenceButtons[4]->setChecked(true);
    // Only the last choice in each set survives: 3 and 4; 1 and 6 were cleared by them.
    const bool expected[8] = {false, false, false, true, true, false, false, false};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(dialog.presenceButtons[size_t(i)]->isChecked(), expected[i]) << i;
    EXPECT_FALSE(dialog.oneDriveButton->isChecked());

    using Scope = SettingsDialog::Model::SearchScope;
    // Each set pairs a group with its buttons and with the id that group gives each button. The
    // presence groups use the button indices 0 to 7 as ids; the search scope group uses the
    // SearchScope values.
    const struct Set
    {
        QButtonGroup *group;
        QList<QAbstractButton *> buttons; // each at its id
        QList<int> ids;
    } sets[] = {
        {dialog.mainPresenceGroup(),
         {dialog.presenceButtons[0], dialog.presenceButtons[1], dialog.presenceButtons[2],
          dialog.presenceButtons[3]},
         {0, 1, 2, 3}},
        {dialog.videoPresenceGroup(),
         {dialog.presenceButtons[4], dialog.presenceButtons[5], dialog.presenceButtons[6],
          dialog.presenceButtons[7]},
         {4, 5, 6, 7}},
        {dialog.searchScopeGroup(),
         {dialog.oneDriveButton, dialog.foldersButton},
         {int(Scope::OneDrive), int(Scope::Folders)}},
    };
    for (const Set &set : sets) {
        // An exclusive group is what makes a later check clear the earlier one in the same set.
        EXPECT_TRUE(set.group->exclusive());
        // Comparing the counts also rules out a stray extra button in a group.
        EXPECT_EQ(set.group->buttons().size(), set.buttons.size());
        for (qsizetype k = 0; k < set.buttons.size(); ++k)
            EXPECT_EQ(set.group->button(set.ids[k]), set.buttons[k]) << set.ids[k];
    }
}

// The drive box lists folders and ends with the all-disks entry; it has a line edit yet ignores
// typing, while picking from the list still works.
TEST_F(SettingsDialogTest, DriveBoxListsTheMountedFoldersThenAllDisksAndTakesNoTyping)
{
    QComboBox *drives = dialog.searchDriveBox;
    // The all-disks entry alone is enough, so a machine with no listed folders still passes.
    ASSERT_GE(drives->count(), 1);
    EXPECT_EQ(drives->itemText(drives->count() - 1), QStringLiteral("所有硬盘"));
    // Every entry before the last must be a path ending in '/' that exists as a directory when the
    // test runs.
    for (int i = 0; i + 1 < drives->count(); ++i) {
        const QString drive = drives->itemText(i);
        EXPECT_TRUE(drive.endsWith(QLatin1Char('/')) && QFileInfo(drive).isDir())
            << drive.toStdString();
    }

    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    // lineEdit() is non-null only for an editable combo, so the box is editable; the key events go
    // straight to its edit.
    QApplication::sendEvent(drives->lineEdit(), &press);
    QApplication::sendEvent(drives->lineEdit(), &backspace);
    // After typing "a" and a backspace, the text is still the entry chosen at start.
    EXPECT_EQ(drives->currentText(), QStringLiteral("所有硬盘"));

    drives->setCurrentIndex(0);
    EXPECT_EQ(drives->currentText(), drives->itemText(0)) << "the list still chooses";
}

// The re-association check box is tall and narrow, so its caption wraps down the box instead of
// running across it.
TEST_F(SettingsDialogTest, ReassociateCaptionRunsDownItsNarrowBox)
{
    QCheckBox *box = dialog.switchBoxes[SettingsDialog::Model::RegisterTypesAtStart];
    // 735 x 1215 twips.
    EXPECT_EQ(box->size(), QSize(49, 81));

    QImage image(box->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    box->render(&image);
    // The ink right of the indicator spans most of the box's height, but no wider than two
    // characters.
    const int indicatorRight = box->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 2;
    int top = image.height(), bottom = -1, left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = indicatorRight; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    ASSERT_GE(bottom, 0) << "no caption painted";
    // Ink from top to bottom must cover more than half of the box's height.
    EXPECT_GT(bottom - top, box->height() / 2);
    // Two characters' advance plus 2 pixels is the widest the column of text may be.
    EXPECT_LE(right - left, 2 * box->fontMetrics().horizontalAdvance(QStringLiteral("启")) + 2);
}
