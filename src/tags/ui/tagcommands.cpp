#include "tags/ui/tagcommands.h"

#include "menus/ui/menubuilder.h"
#include "tags/id3write.h"
#include "tags/tagupdate.h"
#include "tags/ui/tageditor.h"
#include "windowing/ui/stacking.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace zirbel {

using namespace tags;

TagCommands::TagCommands(Needs needs, QObject *parent)
    : QObject(parent)
    , m_needs(std::move(needs))
{}

TagCommands::~TagCommands() = default;

void TagCommands::connectItems(const QObject &tree)
{
    menus::onItem(&tree, QStringLiteral("musicinfo"), this, [this] { musicinfo(); });
}

TagEditor &TagCommands::form5()
{
    if (m_form5)
        return *m_form5;
    m_form5 = std::make_unique<TagEditor>();
    TagEditor &form = *m_form5;
    // The window carries its name as its X window role, which tools and tests find it by.
    form.setWindowRole(form.objectName());
    connect(form.Command1, &QPushButton::clicked, this, &TagCommands::Command1);
    connect(form.Command3, &QPushButton::clicked, this, &TagCommands::Command3);
    connect(form.Command2, &QPushButton::clicked, this, &TagCommands::Command2);
    connect(form.Command4, &QPushButton::clicked, this, &TagCommands::Command4);
    connect(form.Command5, &QPushButton::clicked, this, &TagCommands::Command5);
    return form;
}

void TagCommands::musicinfo()
{
    openFor(m_needs.currentMediaPath());
}

void TagCommands::openFor(const QString &path)
{
    form5().setTag(QStringLiteral("0"));
    ShowID3(path);
}

void TagCommands::ShowID3(const QString &path)
{
    if (m_needs.playlistEmpty())
        return;
    if (!isMp3Path(path)) {
        m_needs.stacking.modal([&] {
            if (m_form5 && m_form5->isVisible())
                m_form5->close();
            return QMessageBox::information(nullptr, QStringLiteral("Zirbel"),
                                            QStringLiteral("媒体文件路径：") + path);
        });
        return;
    }
    TagEditor &form = form5();

    form.Combo2->clear();
    for (int i = 0; i < form.Combo1->count(); ++i)
        form.Combo2->addItem(form.Combo1->itemText(i));

    for (int i = 0; i <= Id3v1Write; ++i)
        m_v1[size_t(i)].clear();
    for (int i = 0; i <= Id3v2Write; ++i)
        m_v2[size_t(i)].clear();
    ReadID3v1(path, m_v1);
    m_v2[Id3v2OldTagPosition] = QString::number(ReadID3v2(path, m_v2));

    form.Text4->setMaxLength(std::max(1, int(path.size())));
    form.Text4->setText(path);
    form.Text4->setCursorPosition(0);
    m_v2[Id3v2Path] = path;

    form.Check1->setChecked(m_v1[Id3v1Found] == QLatin1String("1"));
    form.applyBoxRule(1);
    for (int i = 0; i < 5; ++i)
        form.Text1[size_t(i)]->setText(m_v1[size_t(i)]);
    form.Combo1->setCurrentIndex(genreSelection(m_v1[Id3v1Genre]));

    form.Check2->setChecked(m_v2[Id3v2Found] == QLatin1String("1"));
    form.applyBoxRule(2);
    for (int i = 0; i < 11; ++i)
        form.setText2(i, m_v2[size_t(i)]);
    form.Combo2->setCurrentIndex(genreSelection(m_v2[Id3v2Genre]));

    // The values of the opening are kept once per opening: reloads after an update or an
    // undo leave them as they were.
    if (form.tag() == QLatin1String("0")) {
        m_snapshot = TagSnapshot{m_v1, m_v2, readId3v2Tag(path)};
        form.setTag(QStringLiteral("1"));
    }

    form.show();
    form.raise();
    form.activateWindow();
}

EditorValues TagCommands::values() const
{
    const TagEditor &form = *m_form5;
    EditorValues values;
    values.v1Ticked = form.Check1->isChecked();
    for (int i = 0; i < 5; ++i)
        values.v1Texts[size_t(i)] = form.Text1[size_t(i)]->text();
    values.v1Genre = form.Combo1->currentIndex();
    values.v2Ticked = form.Check2->isChecked();
    for (int i = 0; i < 11; ++i)
        values.v2Texts[size_t(i)] = form.text2(i);
    values.v2Genre = form.Combo2->currentIndex();
    values.v2GenreName = form.Combo2->currentText();
    return values;
}

// The rewrite, with the playing medium let go around it and the message of a failure.
bool TagCommands::write(const QString &path, const QByteArray *baseTag)
{
    const PlayingMedium medium{m_needs.playlistEmpty() ? QString() : m_needs.currentMediaPath(),
                               m_needs.releaseMedium, m_needs.resumeMedium};
    return updateTags(
        path, m_v2, m_v1, medium,
        [this](const QString &) {
            m_needs.stacking.modal([this] {
                QMessageBox box(QMessageBox::Critical, QStringLiteral("Zirbel"),
                                QString::fromUtf8(kWriteId3FailedMessage), QMessageBox::Ok,
                                m_form5.get());
                // The role names the box for window-system tools and tests.
                box.setWindowRole(QStringLiteral("TagWriteFailed"));
                return box.exec();
            });
        },
        baseTag);
}

void TagCommands::Command1()
{
    if (!m_form5)
        return;
    fieldsForUpdate(values(), m_v1, m_v2);
    const QString path = m_v2[Id3v2Path];
    if (write(path))
        ShowID3(path);
}

void TagCommands::Command3()
{
    if (!m_form5 || m_snapshot.v2[Id3v2Path].isEmpty())
        return;
    const QComboBox &genres = *m_form5->Combo2;
    fieldsForUndo(
        m_snapshot, [&genres](int i) { return genres.itemText(i); }, m_v1, m_v2);
    // The tag of the opening, so that its other frames come back with its values.
    const QString path = m_snapshot.v2[Id3v2Path];
    if (write(path, &m_snapshot.v2Tag))
        ShowID3(path);
}

void TagCommands::Command2()
{
    if (m_form5)
        m_form5->close();
}

void TagCommands::Command4()
{
    if (!m_form5 || !m_form5->Check1->isChecked())
        return;
    TagEditor &form = *m_form5;
    form.Check2->setChecked(true);
    for (int i = 0; i < 5; ++i)
        form.setText2(i + 1, form.Text1[size_t(i)]->text());
    form.Combo2->setCurrentIndex(form.Combo1->currentIndex());
}

void TagCommands::Command5()
{
    if (!m_form5 || !m_form5->Check2->isChecked())
        return;
    TagEditor &form = *m_form5;
    form.Check1->setChecked(true);
    for (int i = 0; i < 5; ++i)
        form.Text1[size_t(i)]->setText(form.text2(i + 1));
    form.Combo1->setCurrentIndex(form.Combo2->currentIndex());
}

} // namespace zirbel
