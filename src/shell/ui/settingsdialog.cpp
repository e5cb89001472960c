#include "shell/ui/settingsdialog.h"

#include "platform/mediatypes.h"
#include "platform/objectnames.h"
#include "platform/units.h"

#include "shell/searchscope.h"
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
    QPixmap activeThumb;
};

QPixmap knob(QColor face)
{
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
    static const IconSliderPictures pictures = [] {
        QPixmap track(100, 11);
        track.fill(Qt::transparent);
        QPainter painter(&track);
        painter.setPen(QColor(128, 128, 128));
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

const char *const checkCaptions[10] = {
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

// The main window's and the video window's presence, then the disk search's scope. The
// video window's "both" carries a trailing space.
const char *const optionCaptions[10] = {
    "只在任务栏",         "只在系统栏",
    "任务栏/系统栏",      "不显示",
    "只在任务栏",         "只在系统栏",
    "任务栏/系统栏 ",     "不显示",
    "搜索指定硬盘分区：", "搜索指定文件夹(多个路径用\"|\"隔开)：",
};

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
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Zirbel_参数设置"));
    // Fixed size, no minimise or maximise box, no taskbar button (a tool window).
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(false);
    setFixedSize(twipsToPixels(5940), twipsToPixels(3135));
    // Set before any control exists so that every control inherits it.
    setFont(QFont(QStringLiteral("SimSun"), 9));

    // Controls are made here and moved onto their pages below.
    for (int i = 0; i < int(Check1.size()); ++i) {
        Check1[size_t(i)] = i == 7
                                ? new NarrowCheckBox(QString::fromUtf8(checkCaptions[i]), 2, this)
                                : new QCheckBox(QString::fromUtf8(checkCaptions[i]), this);
        Check1[size_t(i)]->setObjectName(arrayName("Check1", i));
    }
    for (int i = 0; i < int(Option1.size()); ++i) {
        Option1[size_t(i)] = new QRadioButton(QString::fromUtf8(optionCaptions[i]), this);
        Option1[size_t(i)]->setObjectName(arrayName("Option1", i));
    }
    for (int i = 0; i < int(Slider1.size()); ++i) {
        // The slider control with its design range; start-up narrows it to the icon list.
        Bar *slider = new Bar(this);
        slider->setObjectName(arrayName("Slider1", i));
        slider->setThumbWidth(80);
        slider->setThumbHeight(160);
        const IconSliderPictures &pictures = iconSliderPictures();
        slider->setTrackPicture(pictures.track);
        slider->setThumbPicture(pictures.thumb);
        slider->setActiveThumbPicture(pictures.activeThumb);
        Slider1[size_t(i)] = slider;
        Image1[size_t(i)] = new QLabel(this);
        Image1[size_t(i)]->setObjectName(arrayName("Image1", i));
        Image1[size_t(i)]->setAlignment(Qt::AlignCenter);
    }
    m_mainPresence = new QButtonGroup(this);
    m_videoPresence = new QButtonGroup(this);
    m_searchScope = new QButtonGroup(this);

    createLeftColumn();
    for (int i = 0; i < int(Frame0.size()); ++i) {
        Frame0[size_t(i)] = new QGroupBox(this);
        Frame0[size_t(i)]->setObjectName(arrayName("Frame0", i));
        Frame0[size_t(i)]->setGeometry(twips(1680, 0, 4095, 3015));
        // The first page is on show before any page label is clicked.
        Frame0[size_t(i)]->setVisible(i == 0);
    }
    createParametersPage(Frame0[0]);
    createDisplayPage(Frame0[1]);
    createAssociationPage(Frame0[2]);
    createOtherOptionsPage(Frame0[3]);
    createSkinPage(Frame0[4]);

    List3 = new QListWidget(this);
    List3->setObjectName(QStringLiteral("List3"));
    List3->setVisible(false);

    for (QLabel *pageLabel : Label0)
        pageLabel->installEventFilter(this);
    // The two number boxes take digits only, and their rules apply after any change.
    for (QLineEdit *box : {Text2, Text3})
        box->installEventFilter(this);
    connect(Text2, &QLineEdit::textChanged, this, [this](const QString &text) {
        const QString ruled = shell::menuCountText(text);
        if (ruled != text)
            Text2->setText(ruled);
    });
    connect(Text3, &QLineEdit::textChanged, this, [this](const QString &text) {
        const QString ruled = shell::seepixText(text);
        if (ruled != text)
            Text3->setText(ruled);
    });
    connect(Command1[0], &QPushButton::clicked, List1, &QListWidget::selectAll);
    connect(Command1[1], &QPushButton::clicked, List1, &QListWidget::clearSelection);
}

void SettingsDialog::showPage(int i)
{
    if (i < 0 || i >= int(Frame0.size()))
        return;
    for (size_t k = 0; k < Frame0.size(); ++k) {
        Frame0[k]->setVisible(false);
        Label0[k]->setPalette(palette());
    }
    QPalette highlighted = Label0[size_t(i)]->palette();
    highlighted.setColor(QPalette::WindowText, currentPageColor);
    Label0[size_t(i)]->setPalette(highlighted);
    Frame0[size_t(i)]->setVisible(true);
}

int SettingsDialog::currentPage() const
{
    for (size_t k = 0; k < Frame0.size(); ++k) {
        if (!Frame0[k]->isHidden())
            return int(k);
    }
    return -1;
}

void SettingsDialog::closeEvent(QCloseEvent *event)
{
    event->ignore();
    emit closeRequested();
}

void SettingsDialog::reject()
{
    emit closeRequested();
}

bool SettingsDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        for (size_t k = 0; k < Label0.size(); ++k) {
            if (watched == Label0[k]) {
                showPage(int(k));
                return true;
            }
        }
    }
    if (event->type() == QEvent::KeyPress && (watched == Text2 || watched == Text3)) {
        // Typed characters other than digits are dropped, Backspace among them; Delete,
        // the arrows and the other editing keys still work.
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Backspace)
            return true;
        const QString text = key->text();
        const bool digit = text.size() == 1 && text.at(0) >= u'0' && text.at(0) <= u'9';
        if (!text.isEmpty() && text.at(0).isPrint() && !digit)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void SettingsDialog::createLeftColumn()
{
    Image0 = new QLabel(this);
    Image0->setObjectName(QStringLiteral("Image0"));
    Image0->setGeometry(twips(60, 60, 1560, 720));

    for (int i = 0; i < int(Label0.size()); ++i) {
        Label0[size_t(i)] =
            label(this, QString::fromUtf8(pageCaptions[i]), twips(120, 900 + i * 330, 1440, 300));
        Label0[size_t(i)]->setObjectName(arrayName("Label0", i));
        Label0[size_t(i)]->setAlignment(Qt::AlignCenter);
    }
    QPalette highlighted = Label0[0]->palette();
    highlighted.setColor(QPalette::WindowText, currentPageColor);
    Label0[0]->setPalette(highlighted);

    Command1[2] = new QPushButton(QStringLiteral("确  定"), this);
    Command1[2]->setObjectName(arrayName("Command1", 2));
    Command1[2]->setGeometry(twips(240, 2640, 1200, 375));
}

void SettingsDialog::createParametersPage(QWidget *page)
{
    int top = 240;
    for (const int i : {0, 1, 2, 3, 4, 5, 6, 8}) {
        Check1[size_t(i)]->setParent(page);
        Check1[size_t(i)]->setGeometry(twips(240, top, 3700, 255));
        top += 330;
    }
}

void SettingsDialog::createPresenceGroup(QWidget *page, const QString &title, int top, int first,
                                         int slider, QButtonGroup *options)
{
    QGroupBox *box = group(page, title, twips(120, top, 3855, 1380));
    for (int k = 0; k < 4; ++k) {
        QRadioButton *option = Option1[size_t(first + k)];
        option->setParent(box);
        option->setGeometry(twips(240 + (k % 2) * 1680, 300 + (k / 2) * 300, 1575, 255));
        options->addButton(option, first + k);
    }
    Slider1[size_t(slider)]->setParent(box);
    Slider1[size_t(slider)]->setGeometry(twips(240, 1020, 1500, 165));
    Image1[size_t(slider)]->setParent(box);
    Image1[size_t(slider)]->setGeometry(twips(3120, 840, 480, 480));
}

void SettingsDialog::createDisplayPage(QWidget *page)
{
    createPresenceGroup(page, QStringLiteral("主窗口显示位置"), 90, 0, 0, m_mainPresence);
    createPresenceGroup(page, QStringLiteral("视窗显示位置"), 1560, 4, 1, m_videoPresence);
}

void SettingsDialog::createAssociationPage(QWidget *page)
{
    auto *types = new CheckListWidget(page);
    for (const QString &type : platform::associableExtensions())
        types->addEntry(type);
    List1 = types;
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(twips(120, 120, 1455, listHeight));

    Command1[0] = new QPushButton(QStringLiteral("全 选"), page);
    Command1[0]->setGeometry(twips(1695, 120, 1095, 375));
    Command1[1] = new QPushButton(QStringLiteral("全不选"), page);
    Command1[1]->setGeometry(twips(1695, 600, 1095, 375));
    for (int i = 0; i < 2; ++i)
        Command1[size_t(i)]->setObjectName(arrayName("Command1", i));

    // Only two characters wide: its caption runs down the box.
    Check1[7]->setParent(page);
    Check1[7]->setGeometry(twips(3120, 120, 735, 1215));

    QGroupBox *icon = group(page, QStringLiteral("关联文件图标"), twips(1695, 1440, 2280, 1260));
    Slider1[2]->setParent(icon);
    Slider1[2]->setGeometry(twips(240, 420, 1500, 165));
    Image1[2]->setParent(icon);
    Image1[2]->setGeometry(twips(240, 720, 480, 480));
}

void SettingsDialog::createOtherOptionsPage(QWidget *page)
{
    QGroupBox *autoHide =
        group(page, QStringLiteral("主窗口自动隐藏设置"), twips(120, 90, 3855, 720));
    // The text box sits on the run of blanks between the colon and "px", made wide enough
    // for three digits.
    auto *seepix =
        new GapLabel(QStringLiteral("自动隐藏时显示的象素为(0-500)：      px"), autoHide);
    seepix->setGeometry(twips(120, 330, 3675, 255));
    Text3 = new QLineEdit(QStringLiteral("100"), autoHide);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->setMaxLength(3);
    Text3->setAlignment(Qt::AlignCenter);
    seepix->setMinimumGap(Text3->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12);
    const QRect gap = seepix->gapRect().translated(seepix->pos());
    Text3->setGeometry(gap.left(), twipsToPixels(300), gap.width(), twipsToPixels(285));

    QGroupBox *listMenu =
        group(page, QStringLiteral("媒体文件列表菜单"), twips(120, 900, 3855, 720));
    label(listMenu, QStringLiteral("每列显示数目："), twips(240, 345, 1260, 255));
    Text2 = new QLineEdit(QStringLiteral("30"), listMenu);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setMaxLength(5);
    Text2->setGeometry(twips(1500, 300, 735, 285));
    Check1[9]->setParent(listMenu);
    Check1[9]->setGeometry(twips(2400, 330, 1335, 255));

    QGroupBox *search = group(page, QStringLiteral("硬盘搜索选项"), twips(120, 1710, 3855, 1260));
    Option1[8]->setParent(search);
    Option1[8]->setGeometry(twips(240, 300, 2040, 255));
    Combo1 = new QComboBox(search);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // Editable so that it can show any stored drive text, but typing is refused: only the
    // list chooses.
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->addItems(localDrives());
    Combo1->addItem(allDrivesText());
    Combo1->setEditText(allDrivesText());
    Combo1->lineEdit()->setReadOnly(true);
    Combo1->setGeometry(twips(2340, 255, 1395, 300));
    Option1[9]->setParent(search);
    Option1[9]->setGeometry(twips(240, 600, 3495, 255));
    Text1 = new QLineEdit(defaultSearchFolders(), search);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twips(240, 900, 3495, 285));
    m_searchScope->addButton(Option1[8], 8);
    m_searchScope->addButton(Option1[9], 9);
    Option1[8]->setChecked(true);
}

void SettingsDialog::createSkinPage(QWidget *page)
{
    List2 = new QListWidget(page);
    List2->setObjectName(QStringLiteral("List2"));
    List2->setGeometry(twips(120, 120, 3855, listHeight));
}

} // namespace zirbel
