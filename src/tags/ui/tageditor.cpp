/*
 * Builds the tag editor window, with every place and size given in twips and converted to pixels.
 * It has a read-only path line, an ID3v1 group and an ID3v2 group whose rows line up, and a button
 * group with a version line. The constructor installs typing rules on the year and genre boxes
 * through eventFilter and ties each side's check box to applyBoxRule, which enables or greys that
 * side's fields. The opened flag lives in a dynamic property and goes back to "0" on every close,
 * so the next load takes a new snapshot.
 */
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
    // Every size and position below goes through this helper or place.
    return platform::twipsToPixels(twips);
}

void place(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(platform::twipsRect(left, top, width, height));
}

// Read-only boxes show the button face, as a disabled side of the editor does.
void paintButtonFace(QWidget *widget)
{
    // Only the Base role takes the Button colour; text and the other roles keep the widget's
    // palette.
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
    // Every label is one row high: 270 twips, the same as kRowHeight.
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
// Kept free on the right of each frame; a field width is the frame width minus kFieldLeft minus
// this margin.
constexpr int kMargin = 120;
constexpr int kYearWidth = 720;
constexpr int kGenreLabelLeft = 1620;
constexpr int kGenreLabelWidth = 420;
constexpr int kGenreLeft = 2070;

constexpr int kFrame1Width = 3615;
constexpr int kFrame2Width = 3735;

// The lines of the ID3v2 side below its comment box.
constexpr int kCommentHeight = 555;
// The lower rows start below the comment box, which ends at 1650 + 555 = 2205. They step by 285
// like the upper rows, so the last one (encoded by) sits at 2250 + 4 × 285 = 3390.
constexpr int kLowerRowTop = 2250;
constexpr int kRowStep = 285;

const char *const kStatusText = " 版本：Zirbel 1.0.0 - Zirbel 开发组";

} // namespace

TagEditor::TagEditor(QWidget *parent)
    : QWidget(parent)
{
    // TagCommands uses this name as the window role.
    setObjectName(QStringLiteral("tagEditor"));
    setWindowTitle(QStringLiteral("Zirbel_MP3文件ID3v标签编辑器"));
    // A fixed dialog frame with only the close button, kept out of the taskbar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(QFont(QStringLiteral("SimSun"), 9));
    move(px(2325), px(1125));
    setFixedSize(px(7500), px(4290));
    // Starts at "0" so the first showTags takes a snapshot.
    setProperty("openedFlag", QStringLiteral("0"));

    // Created in tab order: path, ID3v1 side, ID3v2 side, buttons.
    pathBox = makeLineEdit(this, QStringLiteral("pathBox"));
    pathBox->setReadOnly(true);
    paintButtonFace(pathBox);
    place(pathBox, 60, 80, 7360, 240);

    id3v1Frame = new QGroupBox(QStringLiteral("ID3v1"), this);
    id3v1Frame->setObjectName(QStringLiteral("id3v1Frame"));
    place(id3v1Frame, 50, 360, kFrame1Width, 2055);

    id3v1Check = new QCheckBox(QStringLiteral("ID3v1标签"), id3v1Frame);
    id3v1Check->setObjectName(QStringLiteral("id3v1Check"));
    place(id3v1Check, 150, 225, 1500, 240);

    // The ID3v1 text fields run from kFieldLeft to the right margin: 3615 − 780 − 120 = 2715
    // twips.
    const int field1Width = kFrame1Width - kFieldLeft - kMargin;
    id3v1Captions[0] =
        makeLabel(id3v1Frame, "id3v1Captions", 0, "标题", kLabelLeft, kRowTop[0], kLabelWidth);
    id3v1Captions[1] =
        makeLabel(id3v1Frame, "id3v1Captions", 1, "艺术家", kLabelLeft, kRowTop[1], kLabelWidth);
    id3v1Captions[2] =
        makeLabel(id3v1Frame, "id3v1Captions", 2, "专辑", kLabelLeft, kRowTop[2], kLabelWidth);
    id3v1Captions[3] =
        makeLabel(id3v1Frame, "id3v1Captions", 3, "年代", kLabelLeft, kRowTop[3], kLabelWidth);
    // The genre caption shares the year's row, right of the narrow year box, which ends at 780 +
    // 720 = 1500.
    id3v1Captions[4] = makeLabel(id3v1Frame, "id3v1Captions", 4, "流派", kGenreLabelLeft,
                                 kRowTop[3], kGenreLabelWidth);
    id3v1Captions[5] =
        makeLabel(id3v1Frame, "id3v1Captions", 5, "注释", kLabelLeft, kRowTop[4], kLabelWidth);
    // All five boxes exist before the genre box is made, so creation order alone would put genre
    // after comment; the setTabOrder calls below move it between year and comment.
    for (int i = 0; i < 5; ++i)
        id3v1Boxes[size_t(i)] = makeLineEdit(id3v1Frame, arrayName("id3v1Boxes", i));
    place(id3v1Boxes[0], kFieldLeft, kRowTop[0], field1Width, kRowHeight);
    place(id3v1Boxes[1], kFieldLeft, kRowTop[1], field1Width, kRowHeight);
    place(id3v1Boxes[2], kFieldLeft, kRowTop[2], field1Width, kRowHeight);
    place(id3v1Boxes[3], kFieldLeft, kRowTop[3], kYearWidth, kRowHeight);
    id3v1Genre = new QComboBox(id3v1Frame);
    id3v1Genre->setObjectName(QStringLiteral("id3v1Genre"));
    for (const char *genre : tags::id3Genres())
        id3v1Genre->addItem(QString::fromUtf8(genre));
    id3v1Genre->setCurrentIndex(0);
    // The genre box runs from 2070 to the right margin: 3615 − 2070 − 120 = 1425 twips.
    place(id3v1Genre, kGenreLeft, kRowTop[3], kFrame1Width - kGenreLeft - kMargin, kRowHeight);
    place(id3v1Boxes[4], kFieldLeft, kRowTop[4], field1Width, kRowHeight);
    // Tab order follows the rows: the genre box comes between year and comment.
    setTabOrder(id3v1Boxes[3], id3v1Genre);
    setTabOrder(id3v1Genre, id3v1Boxes[4]);

    id3v2Frame = new QGroupBox(QStringLiteral("ID3v2"), this);
    id3v2Frame->setObjectName(QStringLiteral("id3v2Frame"));
    // Starts 55 twips right of the ID3v1 frame, which ends at 50 + 3615 = 3665.
    place(id3v2Frame, 3720, 360, kFrame2Width, 3855);

    id3v2Check = new QCheckBox(QStringLiteral("ID3v2标签"), id3v2Frame);
    id3v2Check->setObjectName(QStringLiteral("id3v2Check"));
    place(id3v2Check, 150, 225, 1500, 240);

    // The track number shares the line of the check box.
    const int field2Width = kFrame2Width - kFieldLeft - kMargin;
    // The track caption and box sit on the check box's line, at top 210 rather than in a row.
    id3v2Captions[0] = makeLabel(id3v2Frame, "id3v2Captions", 0, "音轨 #", 2010, 210, 600);
    id3v2Captions[1] =
        makeLabel(id3v2Frame, "id3v2Captions", 1, "标题", kLabelLeft, kRowTop[0], kLabelWidth);
    id3v2Captions[2] =
        makeLabel(id3v2Frame, "id3v2Captions", 2, "艺术家", kLabelLeft, kRowTop[1], kLabelWidth);
    id3v2Captions[3] =
        makeLabel(id3v2Frame, "id3v2Captions", 3, "专辑", kLabelLeft, kRowTop[2], kLabelWidth);
    id3v2Captions[4] =
        makeLabel(id3v2Frame, "id3v2Captions", 4, "年代", kLabelLeft, kRowTop[3], kLabelWidth);
    id3v2Captions[5] = makeLabel(id3v2Frame, "id3v2Captions", 5, "流派", kGenreLabelLeft,
                                 kRowTop[3], kGenreLabelWidth);
    id3v2Captions[6] =
        makeLabel(id3v2Frame, "id3v2Captions", 6, "注释", kLabelLeft, kRowTop[4], kLabelWidth);
    const char *const lowerCaptions[] = {"作曲家", "原创", "版权", "URL", "编码者"};
    for (int k = 0; k < 5; ++k)
        id3v2Captions[size_t(7 + k)] =
            makeLabel(id3v2Frame, "id3v2Captions", 7 + k, lowerCaptions[k], kLabelLeft,
                      kLowerRowTop + k * kRowStep, kLabelWidth);

    // Only index 5 is a QPlainTextEdit. setTabChangesFocus lets Tab move on from the comment box
    // instead of inserting a tab.
    for (int i = 0; i < 11; ++i) {
        if (i == 5) {
            auto *comment = new QPlainTextEdit(id3v2Frame);
            comment->setObjectName(arrayName("id3v2Boxes", i));
            comment->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            comment->setTabChangesFocus(true);
            id3v2Boxes[size_t(i)] = comment;
        } else {
            id3v2Boxes[size_t(i)] = makeLineEdit(id3v2Frame, arrayName("id3v2Boxes", i));
        }
    }
    // These casts hold because only index 5 is not a QLineEdit. Track takes at most 3 characters
    // and year 4.
    static_cast<QLineEdit *>(id3v2Boxes[0])->setMaxLength(3);
    static_cast<QLineEdit *>(id3v2Boxes[4])->setMaxLength(4);
    // The track box runs from 2640 to the right margin: 3735 − 2640 − 120 = 975 twips.
    place(id3v2Boxes[0], 2640, 210, kFrame2Width - 2640 - kMargin, kRowHeight);
    // Title, artist and album sit in rows 0 to 2, one below their box index.
    for (int i = 1; i <= 3; ++i)
        place(id3v2Boxes[size_t(i)], kFieldLeft, kRowTop[i - 1], field2Width, kRowHeight);
    place(id3v2Boxes[4], kFieldLeft, kRowTop[3], kYearWidth, kRowHeight);
    id3v2Genre = new QComboBox(id3v2Frame);
    id3v2Genre->setObjectName(QStringLiteral("id3v2Genre"));
    place(id3v2Genre, kGenreLeft, kRowTop[3], kFrame2Width - kGenreLeft - kMargin, kRowHeight);
    // The comment is 555 twips high, two rows plus the 15-twip gap, so it can show more than one
    // line.
    place(id3v2Boxes[5], kFieldLeft, kRowTop[4], field2Width, kCommentHeight);
    for (int k = 0; k < 5; ++k)
        place(id3v2Boxes[size_t(6 + k)], kFieldLeft, kLowerRowTop + k * kRowStep, field2Width,
              kRowHeight);
    setTabOrder(id3v2Boxes[4], id3v2Genre);
    setTabOrder(id3v2Genre, id3v2Boxes[5]);

    buttonFrame = new QGroupBox(this);
    buttonFrame->setObjectName(QStringLiteral("buttonFrame"));
    // Placed below the ID3v1 frame, which ends at 360 + 2055 = 2415.
    place(buttonFrame, 50, 2490, kFrame1Width, 1725);

    const auto makeButton = [this](const char *name, const char *caption) {
        auto *button = new QPushButton(QString::fromUtf8(caption), buttonFrame);
        button->setObjectName(QLatin1String(name));
        return button;
    };
    updateButton = makeButton("updateButton", "更新信息");
    place(updateButton, 120, 240, 1080, 360);
    undoButton = makeButton("undoButton", "撤消更新");
    place(undoButton, 1260, 240, 1080, 360);
    closeButton = makeButton("closeButton", "关 闭");
    place(closeButton, 2400, 240, 1080, 360);
    copyToId3v2Button = makeButton("copyToId3v2Button", "ID3v1复制到ID3v2");
    place(copyToId3v2Button, 120, 690, 1650, 360);
    copyToId3v1Button = makeButton("copyToId3v1Button", "ID3v2复制到ID3v1");
    place(copyToId3v1Button, 1845, 690, 1650, 360);

    // The version line cannot be extended: its limit is its own length.
    versionLine = makeLineEdit(buttonFrame, QStringLiteral("versionLine"));
    versionLine->setText(QString::fromUtf8(kStatusText));
    versionLine->setCursorPosition(0);
    versionLine->setMaxLength(int(versionLine->text().size()));
    versionLine->setReadOnly(true);
    versionLine->setFrame(false);
    paintButtonFace(versionLine);
    place(versionLine, 120, 1215, 3375, 270);

    // Digits only in the year boxes; no typing and no keyboard search in the genre boxes
    // (neither in the box nor in its open list). No input method composes into them.
    for (QWidget *box : {static_cast<QWidget *>(id3v1Boxes[3]), id3v2Boxes[4]}) {
        box->installEventFilter(this);
        box->setAttribute(Qt::WA_InputMethodEnabled, false);
    }
    for (QComboBox *box : {id3v1Genre, id3v2Genre}) {
        box->installEventFilter(this);
        // The open list is a separate widget that gets its own key presses, so it needs the filter
        // as well.
        box->view()->installEventFilter(this);
        box->setAttribute(Qt::WA_InputMethodEnabled, false);
        box->view()->setAttribute(Qt::WA_InputMethodEnabled, false);
    }

    connect(id3v1Check, &QCheckBox::toggled, this, [this] { applyBoxRule(1); });
    connect(id3v2Check, &QCheckBox::toggled, this, [this] { applyBoxRule(2); });
    // Run once so the unticked sides start disabled and greyed, since toggled fires only on a
    // change.
    applyBoxRule(1);
    applyBoxRule(2);
}

QList<QWidget *> TagEditor::sideFields(int side) const
{
    QList<QWidget *> fields;
    // Any side other than 1 is treated as ID3v2. The check boxes are left out, so a side can
    // always be ticked again.
    if (side == 1) {
        for (QLineEdit *box : id3v1Boxes)
            fields << box;
        fields << id3v1Genre;
    } else {
        for (QWidget *box : id3v2Boxes)
            fields << box;
        fields << id3v2Genre;
    }
    return fields;
}

void TagEditor::applyBoxRule(int side)
{
    const bool ticked = (side == 1 ? id3v1Check : id3v2Check)->isChecked();
    // Colours come from the window's palette, not the field's, so a Base colour this rule set
    // earlier never feeds back into the next run.
    const QPalette window = QWidget::palette();
    for (QWidget *field : sideFields(side)) {
        field->setEnabled(ticked);
        QPalette palette = field->palette();
        const QColor ground =
            ticked ? window.color(QPalette::Base) : window.color(QPalette::Button);
        // All three groups get the same Base, so a disabled field shows the button face rather
        // than the style's disabled colour, and an enabled one keeps it while the window is
        // inactive.
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, QPalette::Base, ground);
        field->setPalette(palette);
    }
}

QString TagEditor::id3v2Text(int i) const
{
    const QWidget *box = id3v2Boxes[size_t(i)];
    // Decided by the widget's type; only the comment box is a QPlainTextEdit.
    if (const auto *edit = qobject_cast<const QPlainTextEdit *>(box))
        return edit->toPlainText();
    return static_cast<const QLineEdit *>(box)->text();
}

void TagEditor::setId3v2Text(int i, const QString &text)
{
    QWidget *box = id3v2Boxes[size_t(i)];
    if (auto *edit = qobject_cast<QPlainTextEdit *>(box))
        edit->setPlainText(text);
    else
        static_cast<QLineEdit *>(box)->setText(text);
}

QString TagEditor::openedFlag() const
{
    return property("openedFlag").toString();
}

void TagEditor::setOpenedFlag(const QString &flag)
{
    setProperty("openedFlag", flag);
}

void TagEditor::closeEvent(QCloseEvent *event)
{
    // Reset before the base handling, for closes by the button and by the frame alike.
    setOpenedFlag(QStringLiteral("0"));
    QWidget::closeEvent(event);
}

bool TagEditor::eventFilter(QObject *watched, QEvent *event)
{
    // Events other than key presses get the default handling.
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Returning true swallows the key: a year box gets only the keys yearBoxTakes accepts.
    if (watched == id3v1Boxes[3] || watched == id3v2Boxes[4])
        return !tags::yearBoxTakes(key->key(), key->text());
    // The same rule covers both genre boxes and their open lists, so neither typing nor search by
    // letter reaches them.
    if (watched == id3v1Genre || watched == id3v2Genre || watched == id3v1Genre->view() ||
        watched == id3v2Genre->view())
        return !tags::genreBoxTakes(key->text());
    return QWidget::eventFilter(watched, event);
}

} // namespace zirbel
