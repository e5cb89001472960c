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
    static void SetUpTestSuite() { zirbel::test::ensureApplication<QApplication>(); }
};

int pixels(int twips)
{
    return int(std::lround(twips / 15.0));
}

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(pixels(left), pixels(top), pixels(width), pixels(height));
}

// What the user reads on a control: a caption, a frame title, a box's text.
QString shownText(const QWidget *w)
{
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
    EXPECT_EQ(form.objectName(), QStringLiteral("Form5"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Zirbel_MP3文件ID3v标签编辑器"));
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.windowType(), Qt::Tool);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(form.pos(), QPoint(pixels(2325), pixels(1125)));
    EXPECT_EQ(form.minimumSize(), QSize(pixels(7500), pixels(4290)));
    EXPECT_EQ(form.maximumSize(), form.minimumSize());
    EXPECT_EQ(form.size(), form.minimumSize());
    EXPECT_EQ(form.property("Tag").toString(), QStringLiteral("0"));
}

TEST_F(TagEditorTest, EveryControlHasItsNameTypeTextFrameAndFont)
{
    const struct
    {
        const char *name;
        const char *type;
        const char *text;
        const char *container;
    } controls[] = {
        {"Text4", "QLineEdit", "", "Form5"},
        {"Frame1", "QGroupBox", "ID3v1", "Form5"},
        {"Frame2", "QGroupBox", "ID3v2", "Form5"},
        {"Frame3", "QGroupBox", "", "Form5"},
        {"Check1", "QCheckBox", "ID3v1标签", "Frame1"},
        {"Text1(0)", "QLineEdit", "", "Frame1"},
        {"Text1(1)", "QLineEdit", "", "Frame1"},
        {"Text1(2)", "QLineEdit", "", "Frame1"},
        {"Text1(3)", "QLineEdit", "", "Frame1"},
        {"Text1(4)", "QLineEdit", "", "Frame1"},
        {"Combo1", "QComboBox", "Blues", "Frame1"},
        {"Check2", "QCheckBox", "ID3v2标签", "Frame2"},
        {"Text2(0)", "QLineEdit", "", "Frame2"},
        {"Text2(1)", "QLineEdit", "", "Frame2"},
        {"Text2(2)", "QLineEdit", "", "Frame2"},
        {"Text2(3)", "QLineEdit", "", "Frame2"},
        {"Text2(4)", "QLineEdit", "", "Frame2"},
        {"Text2(5)", "QPlainTextEdit", "", "Frame2"},
        {"Text2(6)", "QLineEdit", "", "Frame2"},
        {"Text2(7)", "QLineEdit", "", "Frame2"},
        {"Text2(8)", "QLineEdit", "", "Frame2"},
        {"Text2(9)", "QLineEdit", "", "Frame2"},
        {"Text2(10)", "QLineEdit", "", "Frame2"},
        {"Combo2", "QComboBox", "", "Frame2"},
        {"Command1", "QPushButton", "更新信息", "Frame3"},
        {"Command3", "QPushButton", "撤消更新", "Frame3"},
        {"Command2", "QPushButton", "关 闭", "Frame3"},
        {"Command4", "QPushButton", "ID3v1复制到ID3v2", "Frame3"},
        {"Command5", "QPushButton", "ID3v2复制到ID3v1", "Frame3"},
    };
    TagEditor form;
    for (const auto &c : controls) {
        SCOPED_TRACE(c.name);
        const auto *w = form.findChild<QWidget *>(QString::fromUtf8(c.name));
        ASSERT_NE(w, nullptr);
        EXPECT_STREQ(w->metaObject()->className(), c.type);
        EXPECT_EQ(shownText(w), QString::fromUtf8(c.text));
        ASSERT_NE(w->parentWidget(), nullptr);
        EXPECT_EQ(w->parentWidget()->objectName(), QLatin1String(c.container));
        EXPECT_EQ(w->font().family(), QStringLiteral("SimSun"));
        EXPECT_EQ(w->font().pointSize(), 9);
    }

    // The members are the named controls.
    EXPECT_EQ(form.Text2[5], form.findChild<QWidget *>(QStringLiteral("Text2(5)")));
    EXPECT_EQ(form.Combo1, form.findChild<QWidget *>(QStringLiteral("Combo1")));
    EXPECT_EQ(form.Command3, form.findChild<QWidget *>(QStringLiteral("Command3")));
}

TEST_F(TagEditorTest, PathBoxAndFramesSitWhereDesigned)
{
    const struct
    {
        const char *name;
        QRect place;
    } places[] = {
        {"Text4", twipsRect(60, 80, 7360, 240)},
        {"Frame1", twipsRect(50, 360, 3615, 2055)},
        {"Frame2", twipsRect(3720, 360, 3735, 3855)},
        {"Frame3", twipsRect(50, 2490, 3615, 1725)},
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
        {"Text1(0)", "标题"},   {"Text1(1)", "艺术家"}, {"Text1(2)", "专辑"},
        {"Text1(3)", "年代"},   {"Combo1", "流派"},     {"Text1(4)", "注释"},
        {"Text2(0)", "音轨 #"}, {"Text2(1)", "标题"},   {"Text2(2)", "艺术家"},
        {"Text2(3)", "专辑"},   {"Text2(4)", "年代"},   {"Combo2", "流派"},
        {"Text2(5)", "注释"},   {"Text2(6)", "作曲家"}, {"Text2(7)", "原创"},
        {"Text2(8)", "版权"},   {"Text2(9)", "URL"},    {"Text2(10)", "编码者"},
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
    const QList<QWidget *> containers = {&form, form.Frame1, form.Frame2, form.Frame3};
    for (const QWidget *container : containers) {
        const QList<QWidget *> children =
            container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        ASSERT_FALSE(children.isEmpty()) << container->objectName().toStdString();
        for (qsizetype i = 0; i < children.size(); ++i) {
            const QRect r = children[i]->geometry();
            const std::string name = children[i]->objectName().toStdString();
            EXPECT_FALSE(r.isEmpty()) << name;
            EXPECT_TRUE(QRect(QPoint(0, 0), container->size()).contains(r)) << name;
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
    EXPECT_FALSE(form.Combo1->isEditable());
    ASSERT_EQ(form.Combo1->count(), 148);
    EXPECT_EQ(form.Combo1->currentIndex(), 0);
    EXPECT_EQ(form.Combo1->itemText(0), QStringLiteral("Blues"));
    EXPECT_EQ(form.Combo1->itemText(147), QStringLiteral("Synth Pop"));
    EXPECT_FALSE(form.Combo2->isEditable());
    EXPECT_EQ(form.Combo2->count(), 0);

    const auto *track = qobject_cast<QLineEdit *>(form.Text2[0]);
    const auto *year = qobject_cast<QLineEdit *>(form.Text2[4]);
    ASSERT_TRUE(track && year);
    EXPECT_EQ(track->maxLength(), 3);
    EXPECT_EQ(year->maxLength(), 4);
    EXPECT_LT(form.Text1[3]->width(), form.Text1[0]->width()) << "the year box is narrow";

    const auto *comment = qobject_cast<QPlainTextEdit *>(form.Text2[5]);
    ASSERT_NE(comment, nullptr);
    EXPECT_NE(comment->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_GT(comment->height(), form.Text2[6]->height()) << "the comment has several lines";

    EXPECT_TRUE(form.Text4->isReadOnly());
    EXPECT_EQ(form.Text4->palette().color(QPalette::Base),
              form.Text4->palette().color(QPalette::Button));

    EXPECT_TRUE(form.Text3->text().startsWith(QStringLiteral(" 版本：Zirbel 1.0.0")));
    EXPECT_GT(form.Text3->text().size(), QStringLiteral(" 版本：Zirbel 1.0.0").size())
        << "an author credit follows the version";
    EXPECT_EQ(form.Text3->maxLength(), form.Text3->text().size());
    EXPECT_TRUE(form.Text3->isReadOnly());
    EXPECT_FALSE(form.Text3->hasFrame());
    EXPECT_EQ(form.Text3->palette().color(QPalette::Base),
              form.Text3->palette().color(QPalette::Button));
}

} // namespace
