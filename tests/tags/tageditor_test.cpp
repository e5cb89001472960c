/*
 * Checks the tag editor as it is built, without any file: its window kind, flags, fixed size and
 * place, and for every named control its class, shown text, parent frame and font. It also checks
 * the caption label beside each field, that children stay inside their container without
 * overlapping, and the design values of the boxes. Design places are given in twips and turned
 * into pixels at 15 twips per pixel by pixels and twipsRect. shownText and labelBeside read
 * controls the way a user sees them, and PrintTo is picked up by gtest so that failing QString
 * values print as text.
 */
#include "support/application.h"
#include "tags/ui/tageditor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

using zirbel::TagEditor;

// Failures show texts readably rather than as UTF-16 code units.
void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

class TagEditorTest : public ::testing::Test
{
protected:
    // One application serves the whole suite, because no widget can be made before it exists.
    static void SetUpTestSuite() { zirbel::test::ensureApplication<QApplication>(); }
};

// Twips are divided by 15 and rounded to the nearest pixel, so 2325 gives 155, 1125 gives 75 and
// 7360 gives 490.67, which rounds to 491.
int pixels(int twips)
{
    return int(std::lround(twips / 15.0));
}

QRect twipsRect(int left, int top, int width, int height)
{
    // Each value is rounded on its own, so a width does not follow from rounded edges; for
    // example, left 60 becomes 4 and width 7360 becomes 491.
    return QRect(pixels(left), pixels(top), pixels(width), pixels(height));
}

// What the user reads on a control: a caption, a frame title, a box's text.
QString shownText(const QWidget *w)
{
    // Check boxes and push buttons are both QAbstractButton and are matched first. An unmatched
    // widget returns a placeholder, so the mismatch shows in the failure message.
    if (auto *button = qobject_cast<const QAbstractButton *>(w))
        return button->text();
    if (auto *frame = qobject_cast<const QGroupBox *>(w))
        return frame->title();
    if (auto *edit = qobject_cast<const QLineEdit *>(w))
        return edit->text();
    if (auto *edit = qobject_cast<const QPlainTextEdit *>(w))
        return edit->toPlainText();
    if (auto *combo = qobject_cast<const QComboBox *>(w))
        return combo->currentText();
    if (auto *label = qobject_cast<const QLabel *>(w))
        return label->text();
    return QStringLiteral("<no text>");
}

TEST_F(TagEditorTest, IsAHiddenFixedDialogOutOfTheTaskbarAtItsDesignPlace)
{
    TagEditor form;
    EXPECT_EQ(form.objectName(), QStringLiteral("tagEditor"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Zirbel_MP3文件ID3v标签编辑器"));
    EXPECT_FALSE(form.isVisible());
    // The Tool window type keeps the dialog out of the taskbar.
    EXPECT_EQ(form.windowType(), Qt::Tool);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    // 2325 and 1125 twips place the dialog at pixel (155, 75).
    EXPECT_EQ(form.pos(), QPoint(pixels(2325), pixels(1125)));
    EXPECT_EQ(form.minimumSize(), QSize(pixels(7500), pixels(4290)));
    // Equal minimum and maximum fix the size at 500 by 286 pixels, since 7500/15 = 500 and 4290/15
    // = 286.
    EXPECT_EQ(form.maximumSize(), form.minimumSize());
    EXPECT_EQ(form.size(), form.minimumSize());
    // The opened flag is "0" until a file is opened.
    EXPECT_EQ(form.property("openedFlag").toString(), QStringLiteral("0"));
}

TEST_F(TagEditorTest, EveryControlHasItsNameTypeTextFrameAndFont)
{
    // Each row gives the object name, the exact class name, the text as shownText returns it, and
    // the object name of the parent widget.
    const struct
    {
        const char *name;
        const char *type;
        const char *text;
        const char *container;
    } controls[] = {
        {"pathBox", "QLineEdit", "", "tagEditor"},
        {"id3v1Frame", "QGroupBox", "ID3v1", "tagEditor"},
        {"id3v2Frame", "QGroupBox", "ID3v2", "tagEditor"},
        {"buttonFrame", "QGroupBox", "", "tagEditor"},
        {"id3v1Check", "QCheckBox", "ID3v1标签", "id3v1Frame"},
        {"id3v1Boxes(0)", "QLineEdit", "", "id3v1Frame"},
        {"id3v1Boxes(1)", "QLineEdit", "", "id3v1Frame"},
        {"id3v1Boxes(2)", "QLineEdit", "", "id3v1Frame"},
        {"id3v1Boxes(3)", "QLineEdit", "", "id3v1Frame"},
        {"id3v1Boxes(4)", "QLineEdit", "", "id3v1Frame"},
        {"id3v1Genre", "QComboBox", "Blues", "id3v1Frame"},
        {"id3v2Check", "QCheckBox", "ID3v2标签", "id3v2Frame"},
        {"id3v2Boxes(0)", "QLineEdit", "", "id3v2Frame"},
        {"id3v2Boxes(1)", "QLineEdit", "", "id3v2Frame"},
        {"id3v2Boxes(2)", "QLineEdit", "", "id3v2Frame"},
        {"id3v2Boxes(3)", "QLineEdit", "", "id3v2Frame"},
        {"id3v2Boxes(4)", "QLineEdit", "", "id3v2Frame"},
        {"id3v2Boxes(5)", "QPlainTextEdit", "", "id3v2Frame"},
        {"id3v2Boxes(6)", "QLineEdit", "", "id3v2Frame"},
        {"id3v2Boxes(7)", "QLineEdit", "", "id3v2Frame"},
        {"id3v2Boxes(8)", "QLineEdit", "", "id3v2Frame"},
        {"id3v2Boxes(9)", "QLineEdit", "", "id3v2Frame"},
        {"id3v2Boxes(10)", "QLineEdit", "", "id3v2Frame"},
        {"id3v2Genre", "QComboBox", "", "id3v2Frame"},
        {"updateButton", "QPushButton", "更新信息", "buttonFrame"},
        {"undoButton", "QPushButton", "撤消更新", "buttonFrame"},
        {"closeButton", "QPushButton", "关 闭", "buttonFrame"},
        {"copyToId3v2Button", "QPushButton", "ID3v1复制到ID3v2", "buttonFrame"},
        {"copyToId3v1Button", "QPushButton", "ID3v2复制到ID3v1", "buttonFrame"},
    };
    TagEditor form;
    for (const auto &c : controls) {
        SCOPED_TRACE(c.name);
        // Box controls are found by object names such as "id3v1Boxes(0)".
        const auto *w = form.findChild<QWidget *>(QString::fromUtf8(c.name));
        ASSERT_NE(w, nullptr);
        EXPECT_STREQ(w->metaObject()->className(), c.type);
        EXPECT_EQ(shownText(w), QString::fromUtf8(c.text));
        ASSERT_NE(w->parentWidget(), nullptr);
        EXPECT_EQ(w->parentWidget()->objectName(), QLatin1String(c.container));
        // Every listed control, frames and buttons alike, uses SimSun at 9 points.
        EXPECT_EQ(w->font().family(), QStringLiteral("SimSun"));
        EXPECT_EQ(w->font().pointSize(), 9);
    }

    // The members are the named controls.
    EXPECT_EQ(form.id3v2Boxes[5], form.findChild<QWidget *>(QStringLiteral("id3v2Boxes(5)")));
    EXPECT_EQ(form.id3v1Genre, form.findChild<QWidget *>(QStringLiteral("id3v1Genre")));
    EXPECT_EQ(form.undoButton, form.findChild<QWidget *>(QStringLiteral("undoButton")));
}

TEST_F(TagEditorTest, PathBoxAndFramesSitWhereDesigned)
{
    const struct
    {
        const char *name;
        QRect place;
    } places[] = {
        {"pathBox", twipsRect(60, 80, 7360, 240)},
        {"id3v1Frame", twipsRect(50, 360, 3615, 2055)},
        {"id3v2Frame", twipsRect(3720, 360, 3735, 3855)},
        {"buttonFrame", twipsRect(50, 2490, 3615, 1725)},
    };
    TagEditor form;
    for (const auto &p : places) {
        const auto *w = form.findChild<QWidget *>(QLatin1String(p.name));
        ASSERT_NE(w, nullptr) << p.name;
        EXPECT_EQ(w->geometry(), p.place) << p.name;
    }
}

// The label of a field is the nearest one on its left whose middle lies within the field's
// height.
QString labelBeside(const QWidget *field)
{
    // Only direct QLabel children of the field's parent are looked at. A label counts if its
    // vertical middle lies between the field's top and bottom and its right edge lies left of the
    // field, and the one with the largest right edge wins. For example, with labels spanning
    // 10..40 and 50..80 beside a field starting at 90, the second wins. No match gives an empty
    // string.
    const QLabel *best = nullptr;
    for (const QLabel *label :
         field->parentWidget()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        const QRect r = label->geometry();
        const int middle = r.center().y();
        if (middle < field->geometry().top() || middle > field->geometry().bottom() ||
            r.right() >= field->geometry().left())
            continue;
        if (!best || r.right() > best->geometry().right())
            best = label;
    }
    return best ? best->text() : QString();
}

TEST_F(TagEditorTest, EachFieldIsLabelledWithItsCaption)
{
    const struct
    {
        const char *field;
        const char *caption;
    } fields[] = {
        {"id3v1Boxes(0)", "标题"},   {"id3v1Boxes(1)", "艺术家"}, {"id3v1Boxes(2)", "专辑"},
        {"id3v1Boxes(3)", "年代"},   {"id3v1Genre", "流派"},      {"id3v1Boxes(4)", "注释"},
        {"id3v2Boxes(0)", "音轨 #"}, {"id3v2Boxes(1)", "标题"},   {"id3v2Boxes(2)", "艺术家"},
        {"id3v2Boxes(3)", "专辑"},   {"id3v2Boxes(4)", "年代"},   {"id3v2Genre", "流派"},
        {"id3v2Boxes(5)", "注释"},   {"id3v2Boxes(6)", "作曲家"}, {"id3v2Boxes(7)", "原创"},
        {"id3v2Boxes(8)", "版权"},   {"id3v2Boxes(9)", "URL"},    {"id3v2Boxes(10)", "编码者"},
    };
    TagEditor form;
    for (const auto &f : fields) {
        const auto *w = form.findChild<QWidget *>(QLatin1String(f.field));
        ASSERT_NE(w, nullptr) << f.field;
        EXPECT_EQ(labelBeside(w), QString::fromUtf8(f.caption)) << f.field;
    }
}

TEST_F(TagEditorTest, ControlsLieInsideTheirFrameAndDoNotOverlap)
{
    TagEditor form;
    const QList<QWidget *> containers = {&form, form.id3v1Frame, form.id3v2Frame, form.buttonFrame};
    for (const QWidget *container : containers) {
        const QList<QWidget *> children =
            container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        ASSERT_FALSE(children.isEmpty()) << container->objectName().toStdString();
        for (qsizetype i = 0; i < children.size(); ++i) {
            const QRect r = children[i]->geometry();
            const std::string name = children[i]->objectName().toStdString();
            EXPECT_FALSE(r.isEmpty()) << name;
            // Child geometry is relative to the parent, so the container's area starts at (0, 0).
            EXPECT_TRUE(QRect(QPoint(0, 0), container->size()).contains(r)) << name;
            // Each pair is compared once, with j running past i only.
            for (qsizetype j = i + 1; j < children.size(); ++j)
                EXPECT_FALSE(r.intersects(children[j]->geometry()))
                    << name << " overlaps " << children[j]->objectName().toStdString();
        }
    }
}

TEST_F(TagEditorTest, DesignValuesOfTheBoxes)
{
    TagEditor form;

    // Genres are chosen from the list only; the ID3v1 box holds the list from the start,
    // the ID3v2 box gets it when a file is loaded.
    EXPECT_FALSE(form.id3v1Genre->isEditable());
    // The ID3v1 list holds 148 genres, from Blues at index 0 to Synth Pop at index 147.
    ASSERT_EQ(form.id3v1Genre->count(), 148);
    EXPECT_EQ(form.id3v1Genre->currentIndex(), 0);
    EXPECT_EQ(form.id3v1Genre->itemText(0), QStringLiteral("Blues"));
    EXPECT_EQ(form.id3v1Genre->itemText(147), QStringLiteral("Synth Pop"));
    EXPECT_FALSE(form.id3v2Genre->isEditable());
    // The ID3v2 list stays empty until a file is loaded.
    EXPECT_EQ(form.id3v2Genre->count(), 0);

    const auto *track = qobject_cast<QLineEdit *>(form.id3v2Boxes[0]);
    const auto *year = qobject_cast<QLineEdit *>(form.id3v2Boxes[4]);
    ASSERT_TRUE(track && year);
    EXPECT_EQ(track->maxLength(), 3);
    EXPECT_EQ(year->maxLength(), 4);
    EXPECT_LT(form.id3v1Boxes[3]->width(), form.id3v1Boxes[0]->width()) << "the year box is narrow";

    const auto *comment = qobject_cast<QPlainTextEdit *>(form.id3v2Boxes[5]);
    ASSERT_NE(comment, nullptr);
    // The comment box must be able to show a scroll bar for text longer than its lines.
    EXPECT_NE(comment->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_GT(comment->height(), form.id3v2Boxes[6]->height()) << "the comment has several lines";

    EXPECT_TRUE(form.pathBox->isReadOnly());
    // The read-only path box is drawn with the Button colour as its background.
    EXPECT_EQ(form.pathBox->palette().color(QPalette::Base),
              form.pathBox->palette().color(QPalette::Button));

    EXPECT_TRUE(form.versionLine->text().startsWith(QStringLiteral(" 版本：Zirbel 1.0.0")));
    EXPECT_GT(form.versionLine->text().size(), QStringLiteral(" 版本：Zirbel 1.0.0").size())
        << "an author credit follows the version";
    // The limit equals the text's length, so nothing more fits in the version line.
    EXPECT_EQ(form.versionLine->maxLength(), form.versionLine->text().size());
    EXPECT_TRUE(form.versionLine->isReadOnly());
    EXPECT_FALSE(form.versionLine->hasFrame());
    EXPECT_EQ(form.versionLine->palette().color(QPalette::Base),
              form.versionLine->palette().color(QPalette::Button));
}

} // namespace
