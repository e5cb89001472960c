#include "tags/ui/tageditor.h"

#include "platform/objectnames.h"
#include "platform/units.h"

#include "tags/genres.h"
#include "tags/tageditrules.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace zirbel {
namespace {

using platform::arrayName;

// Design places are in twips.
int px(int twips)
{
    return platform::twipsToPixels(twips);
}

void place(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(platform::twipsRect(left, top, width, height));
}

// Read-only boxes show the button face, as a disabled side of the editor does.
void paintButtonFace(QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    widget->setPalette(palette);
}

QLabel *makeLabel(QWidget *frame, const char *arrayNameText, int index, const char *caption,
                  int left, int top, int width)
{
    auto *label = new QLabel(QString::fromUtf8(caption), frame);
    label->setObjectName(arrayName(arrayNameText, index));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    place(label, left, top, width, 270);
    return label;
}

QLineEdit *makeLineEdit(QWidget *parent, const QString &name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

// Rows of both sides line up so that a field and its copy sit side by side.
constexpr int kRowTop[] = {510, 795, 1080, 1365, 1650};
constexpr int kLabelLeft = 120;
constexpr int kLabelWidth = 630;
constexpr int kFieldLeft = 780;
constexpr int kRowHeight = 270;
constexpr int kMargin = 120;
constexpr int kYearWidth = 720;
constexpr int kGenreLabelLeft = 1620;
constexpr int kGenreLabelWidth = 420;
constexpr int kGenreLeft = 2070;

constexpr int kFrame1Width = 3615;
constexpr int kFrame2Width = 3735;

// The lines of the ID3v2 side below its comment box.
constexpr int kCommentHeight = 555;
constexpr int kLowerRowTop = 2250;
constexpr int kRowStep = 285;

const char *const kStatusText = " 版本：Zirbel 1.0.0 - Zirbel 开发组";

} // namespace

TagEditor::TagEditor(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Zirbel_MP3文件ID3v标签编辑器"));
    // A fixed dialog frame with only the close button, kept out of the taskbar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(QFont(QStringLiteral("SimSun"), 9));
    move(px(2325), px(1125));
    setFixedSize(px(7500), px(4290));
    setProperty("Tag", QStringLiteral("0"));

    // Created in tab order: path, ID3v1 side, ID3v2 side, buttons.
    Text4 = makeLineEdit(this, QStringLiteral("Text4"));
    Text4->setReadOnly(true);
    paintButtonFace(Text4);
    place(Text4, 60, 80, 7360, 240);

    Frame1 = new QGroupBox(QStringLiteral("ID3v1"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    place(Frame1, 50, 360, kFrame1Width, 2055);

    Check1 = new QCheckBox(QStringLiteral("ID3v1标签"), Frame1);
    Check1->setObjectName(QStringLiteral("Check1"));
    place(Check1, 150, 225, 1500, 240);

    const int field1Width = kFrame1Width - kFieldLeft - kMargin;
    Label1[0] = makeLabel(Frame1, "Label1", 0, "标题", kLabelLeft, kRowTop[0], kLabelWidth);
    Label1[1] = makeLabel(Frame1, "Label1", 1, "艺术家", kLabelLeft, kRowTop[1], kLabelWidth);
    Label1[2] = makeLabel(Frame1, "Label1", 2, "专辑", kLabelLeft, kRowTop[2], kLabelWidth);
    Label1[3] = makeLabel(Frame1, "Label1", 3, "年代", kLabelLeft, kRowTop[3], kLabelWidth);
    Label1[4] =
        makeLabel(Frame1, "Label1", 4, "流派", kGenreLabelLeft, kRowTop[3], kGenreLabelWidth);
    Label1[5] = makeLabel(Frame1, "Label1", 5, "注释", kLabelLeft, kRowTop[4], kLabelWidth);
    for (int i = 0; i < 5; ++i)
        Text1[size_t(i)] = makeLineEdit(Frame1, arrayName("Text1", i));
    place(Text1[0], kFieldLeft, kRowTop[0], field1Width, kRowHeight);
    place(Text1[1], kFieldLeft, kRowTop[1], field1Width, kRowHeight);
    place(Text1[2], kFieldLeft, kRowTop[2], field1Width, kRowHeight);
    place(Text1[3], kFieldLeft, kRowTop[3], kYearWidth, kRowHeight);
    Combo1 = new QComboBox(Frame1);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    for (const char *genre : tags::id3Genres())
        Combo1->addItem(QString::fromUtf8(genre));
    Combo1->setCurrentIndex(0);
    place(Combo1, kGenreLeft, kRowTop[3], kFrame1Width - kGenreLeft - kMargin, kRowHeight);
    place(Text1[4], kFieldLeft, kRowTop[4], field1Width, kRowHeight);
    // Tab order follows the rows: the genre box comes between year and comment.
    setTabOrder(Text1[3], Combo1);
    setTabOrder(Combo1, Text1[4]);

    Frame2 = new QGroupBox(QStringLiteral("ID3v2"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    place(Frame2, 3720, 360, kFrame2Width, 3855);

    Check2 = new QCheckBox(QStringLiteral("ID3v2标签"), Frame2);
    Check2->setObjectName(QStringLiteral("Check2"));
    place(Check2, 150, 225, 1500, 240);

    // The track number shares the line of the check box.
    const int field2Width = kFrame2Width - kFieldLeft - kMargin;
    Label2[0] = makeLabel(Frame2, "Label2", 0, "音轨 #", 2010, 210, 600);
    Label2[1] = makeLabel(Frame2, "Label2", 1, "标题", kLabelLeft, kRowTop[0], kLabelWidth);
    Label2[2] = makeLabel(Frame2, "Label2", 2, "艺术家", kLabelLeft, kRowTop[1], kLabelWidth);
    Label2[3] = makeLabel(Frame2, "Label2", 3, "专辑", kLabelLeft, kRowTop[2], kLabelWidth);
    Label2[4] = makeLabel(Frame2, "Label2", 4, "年代", kLabelLeft, kRowTop[3], kLabelWidth);
    Label2[5] =
        makeLabel(Frame2, "Label2", 5, "流派", kGenreLabelLeft, kRowTop[3], kGenreLabelWidth);
    Label2[6] = makeLabel(Frame2, "Label2", 6, "注释", kLabelLeft, kRowTop[4], kLabelWidth);
    const char *const lowerCaptions[] = {"作曲家", "原创", "版权", "URL", "编码者"};
    for (int k = 0; k < 5; ++k)
        Label2[size_t(7 + k)] = makeLabel(Frame2, "Label2", 7 + k, lowerCaptions[k], kLabelLeft,
                                          kLowerRowTop + k * kRowStep, kLabelWidth);

    for (int i = 0; i < 11; ++i) {
        if (i == 5) {
            auto *comment = new QPlainTextEdit(Frame2);
            comment->setObjectName(arrayName("Text2", i));
            comment->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            comment->setTabChangesFocus(true);
            Text2[size_t(i)] = comment;
        } else {
            Text2[size_t(i)] = makeLineEdit(Frame2, arrayName("Text2", i));
        }
    }
    static_cast<QLineEdit *>(Text2[0])->setMaxLength(3);
    static_cast<QLineEdit *>(Text2[4])->setMaxLength(4);
    place(Text2[0], 2640, 210, kFrame2Width - 2640 - kMargin, kRowHeight);
    for (int i = 1; i <= 3; ++i)
        place(Text2[size_t(i)], kFieldLeft, kRowTop[i - 1], field2Width, kRowHeight);
    place(Text2[4], kFieldLeft, kRowTop[3], kYearWidth, kRowHeight);
    Combo2 = new QComboBox(Frame2);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    place(Combo2, kGenreLeft, kRowTop[3], kFrame2Width - kGenreLeft - kMargin, kRowHeight);
    place(Text2[5], kFieldLeft, kRowTop[4], field2Width, kCommentHeight);
    for (int k = 0; k < 5; ++k)
        place(Text2[size_t(6 + k)], kFieldLeft, kLowerRowTop + k * kRowStep, field2Width,
              kRowHeight);
    setTabOrder(Text2[4], Combo2);
    setTabOrder(Combo2, Text2[5]);

    Frame3 = new QGroupBox(this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    place(Frame3, 50, 2490, kFrame1Width, 1725);

    const auto makeButton = [this](const char *name, const char *caption) {
        auto *button = new QPushButton(QString::fromUtf8(caption), Frame3);
        button->setObjectName(QLatin1String(name));
        return button;
    };
    Command1 = makeButton("Command1", "更新信息");
    place(Command1, 120, 240, 1080, 360);
    Command3 = makeButton("Command3", "撤消更新");
    place(Command3, 1260, 240, 1080, 360);
    Command2 = makeButton("Command2", "关 闭");
    place(Command2, 2400, 240, 1080, 360);
    Command4 = makeButton("Command4", "ID3v1复制到ID3v2");
    place(Command4, 120, 690, 1650, 360);
    Command5 = makeButton("Command5", "ID3v2复制到ID3v1");
    place(Command5, 1845, 690, 1650, 360);

    // The version line cannot be extended: its limit is its own length.
    Text3 = makeLineEdit(Frame3, QStringLiteral("Text3"));
    Text3->setText(QString::fromUtf8(kStatusText));
    Text3->setCursorPosition(0);
    Text3->setMaxLength(int(Text3->text().size()));
    Text3->setReadOnly(true);
    Text3->setFrame(false);
    paintButtonFace(Text3);
    place(Text3, 120, 1215, 3375, 270);

    // Digits only in the year boxes; no typing and no keyboard search in the genre boxes
    // (neither in the box nor in its open list). No input method composes into them.
    for (QWidget *box : {static_cast<QWidget *>(Text1[3]), Text2[4]}) {
        box->installEventFilter(this);
        box->setAttribute(Qt::WA_InputMethodEnabled, false);
    }
    for (QComboBox *box : {Combo1, Combo2}) {
        box->installEventFilter(this);
        box->view()->installEventFilter(this);
        box->setAttribute(Qt::WA_InputMethodEnabled, false);
        box->view()->setAttribute(Qt::WA_InputMethodEnabled, false);
    }

    connect(Check1, &QCheckBox::toggled, this, [this] { applyBoxRule(1); });
    connect(Check2, &QCheckBox::toggled, this, [this] { applyBoxRule(2); });
    applyBoxRule(1);
    applyBoxRule(2);
}

QList<QWidget *> TagEditor::sideFields(int side) const
{
    QList<QWidget *> fields;
    if (side == 1) {
        for (QLineEdit *box : Text1)
            fields << box;
        fields << Combo1;
    } else {
        for (QWidget *box : Text2)
            fields << box;
        fields << Combo2;
    }
    return fields;
}

void TagEditor::applyBoxRule(int side)
{
    const bool ticked = (side == 1 ? Check1 : Check2)->isChecked();
    const QPalette window = QWidget::palette();
    for (QWidget *field : sideFields(side)) {
        field->setEnabled(ticked);
        QPalette palette = field->palette();
        const QColor ground =
            ticked ? window.color(QPalette::Base) : window.color(QPalette::Button);
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, QPalette::Base, ground);
        field->setPalette(palette);
    }
}

QString TagEditor::text2(int i) const
{
    const QWidget *box = Text2[size_t(i)];
    if (const auto *edit = qobject_cast<const QPlainTextEdit *>(box))
        return edit->toPlainText();
    return static_cast<const QLineEdit *>(box)->text();
}

void TagEditor::setText2(int i, const QString &text)
{
    QWidget *box = Text2[size_t(i)];
    if (auto *edit = qobject_cast<QPlainTextEdit *>(box))
        edit->setPlainText(text);
    else
        static_cast<QLineEdit *>(box)->setText(text);
}

QString TagEditor::tag() const
{
    return property("Tag").toString();
}

void TagEditor::setTag(const QString &flag)
{
    setProperty("Tag", flag);
}

void TagEditor::closeEvent(QCloseEvent *event)
{
    setTag(QStringLiteral("0"));
    QWidget::closeEvent(event);
}

bool TagEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (watched == Text1[3] || watched == Text2[4])
        return !tags::yearBoxTakes(key->key(), key->text());
    if (watched == Combo1 || watched == Combo2 || watched == Combo1->view() ||
        watched == Combo2->view())
        return !tags::genreBoxTakes(key->text());
    return QWidget::eventFilter(watched, event);
}

} // namespace zirbel
