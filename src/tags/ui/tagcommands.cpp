/*
 * Drives the tag editor dialog. The menu item and openFor lead to showTags, which reads the file's
 * ID3v1 and ID3v2 fields into m_v1 and m_v2, fills the dialog from them and, once per opening,
 * keeps a snapshot. Update and Undo turn the dialog's values or the snapshot back into those
 * arrays with fieldsForUpdate or fieldsForUndo, write them through updateTags around the playing
 * medium, and reload the dialog with showTags on success. The dialog's opened flag, reset by
 * openFor and by every close, decides whether showTags takes a new snapshot.
 */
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
    menus::onItem(&tree, QStringLiteral("musicinfo"), this, [this] { openForCurrent(); });
}

TagEditor &TagCommands::editor()
{
    // The dialog is made once, so the button connections below are made once and each click runs
    // its command once.
    if (m_editor)
        return *m_editor;
    m_editor = std::make_unique<TagEditor>();
    TagEditor &form = *m_editor;
    // The window carries its name as its X window role, which tools and tests find it by.
    form.setWindowRole(form.objectName());
    connect(form.updateButton, &QPushButton::clicked, this, &TagCommands::update);
    connect(form.undoButton, &QPushButton::clicked, this, &TagCommands::undo);
    connect(form.closeButton, &QPushButton::clicked, this, &TagCommands::close);
    connect(form.copyToId3v2Button, &QPushButton::clicked, this, &TagCommands::copyToId3v2);
    connect(form.copyToId3v1Button, &QPushButton::clicked, this, &TagCommands::copyToId3v1);
    return form;
}

void TagCommands::openForCurrent()
{
    openFor(m_needs.currentMediaPath());
}

void TagCommands::openFor(const QString &path)
{
    // Flag "0" makes the following showTags take a fresh snapshot, even when the dialog is already
    // showing another file.
    editor().setOpenedFlag(QStringLiteral("0"));
    showTags(path);
}

void TagCommands::showTags(const QString &path)
{
    if (m_needs.playlistEmpty())
        return;
    if (!isMp3Path(path)) {
        // Closing the dialog here also resets its opened flag through its closeEvent.
        m_needs.stacking.modal([&] {
            if (m_editor && m_editor->isVisible())
                m_editor->close();
            return QMessageBox::information(nullptr, QStringLiteral("Zirbel"),
                                            QStringLiteral("媒体文件路径：") + path);
        });
        return;
    }
    TagEditor &form = editor();

    // The ID3v2 genre list is rebuilt from the ID3v1 list on each load, so both boxes share
    // indexes and the copy buttons can pass a current index straight across.
    form.id3v2Genre->clear();
    for (int i = 0; i < form.id3v1Genre->count(); ++i)
        form.id3v2Genre->addItem(form.id3v1Genre->itemText(i));

    // Every slot up to the last written one is cleared first, so no value of the previous load
    // stays in a slot the readers leave unset.
    for (int i = 0; i <= Id3v1Write; ++i)
        m_v1[size_t(i)].clear();
    for (int i = 0; i <= Id3v2Write; ++i)
        m_v2[size_t(i)].clear();
    readId3v1(path, m_v1);
    m_v2[Id3v2OldTagPosition] = QString::number(readId3v2(path, m_v2));

    // The length limit is the path's own length, and at least 1, so the read-only box holds
    // exactly this path; the cursor goes to 0 so its start shows.
    form.pathBox->setMaxLength(std::max(1, int(path.size())));
    form.pathBox->setText(path);
    form.pathBox->setCursorPosition(0);
    // Update writes to the file named in this slot, and Undo to the one in the snapshot's copy of
    // it.
    m_v2[Id3v2Path] = path;

    form.id3v1Check->setChecked(m_v1[Id3v1Found] == QLatin1String("1"));
    // Called directly because setChecked emits toggled only when the tick changes.
    form.applyBoxRule(1);
    // Slots 0 to 4 feed the boxes in their order: title, artist, album, year, comment.
    for (int i = 0; i < 5; ++i)
        form.id3v1Boxes[size_t(i)]->setText(m_v1[size_t(i)]);
    form.id3v1Genre->setCurrentIndex(genreSelection(m_v1[Id3v1Genre]));

    form.id3v2Check->setChecked(m_v2[Id3v2Found] == QLatin1String("1"));
    form.applyBoxRule(2);
    // Slots 0 to 10 fill the ID3v2 boxes from track to encoded by; slot 5 goes into the multi-line
    // comment box.
    for (int i = 0; i < 11; ++i)
        form.setId3v2Text(i, m_v2[size_t(i)]);
    form.id3v2Genre->setCurrentIndex(genreSelection(m_v2[Id3v2Genre]));

    // The values of the opening are kept once per opening: reloads after an update or an
    // undo leave them as they were.
    if (form.openedFlag() == QLatin1String("0")) {
        m_snapshot = TagSnapshot{m_v1, m_v2, readId3v2Tag(path)};
        form.setOpenedFlag(QStringLiteral("1"));
    }

    form.show();
    form.raise();
    form.activateWindow();
}

// Reads every control into EditorValues; it needs m_editor to exist, which update checks before
// calling it.
EditorValues TagCommands::values() const
{
    const TagEditor &form = *m_editor;
    EditorValues values;
    values.v1Ticked = form.id3v1Check->isChecked();
    for (int i = 0; i < 5; ++i)
        values.v1Texts[size_t(i)] = form.id3v1Boxes[size_t(i)]->text();
    values.v1Genre = form.id3v1Genre->currentIndex();
    values.v2Ticked = form.id3v2Check->isChecked();
    for (int i = 0; i < 11; ++i)
        values.v2Texts[size_t(i)] = form.id3v2Text(i);
    values.v2Genre = form.id3v2Genre->currentIndex();
    values.v2GenreName = form.id3v2Genre->currentText();
    return values;
}

// The rewrite, with the playing medium let go around it and the message of a failure.
bool TagCommands::write(const QString &path, const QByteArray *baseTag)
{
    // With an empty playlist the current path is empty, so updateTags sees no file in use and
    // leaves playback alone.
    const PlayingMedium medium{m_needs.playlistEmpty() ? QString() : m_needs.currentMediaPath(),
                               m_needs.releaseMedium, m_needs.resumeMedium};
    return updateTags(
        path, m_v2, m_v1, medium,
        [this](const QString &) {
            m_needs.stacking.modal([this] {
                QMessageBox box(QMessageBox::Critical, QStringLiteral("Zirbel"),
                                QString::fromUtf8(kWriteId3FailedMessage), QMessageBox::Ok,
                                m_editor.get());
                // The role names the box for window-system tools and tests.
                box.setWindowRole(QStringLiteral("TagWriteFailed"));
                return box.exec();
            });
        },
        baseTag);
}

void TagCommands::update()
{
    if (!m_editor)
        return;
    fieldsForUpdate(values(), m_v1, m_v2);
    const QString path = m_v2[Id3v2Path];
    // On success the dialog reloads from the file; the opened flag is "1" then, so the snapshot of
    // the opening is kept.
    if (write(path))
        showTags(path);
}

void TagCommands::undo()
{
    // An empty snapshot path means no opening has taken a snapshot yet, so there is nothing to
    // restore.
    if (!m_editor || m_snapshot.v2[Id3v2Path].isEmpty())
        return;
    const QComboBox &genres = *m_editor->id3v2Genre;
    // Genre names are looked up by index in the ID3v2 list, which matches the ID3v1 list.
    fieldsForUndo(
        m_snapshot, [&genres](int i) { return genres.itemText(i); }, m_v1, m_v2);
    // The tag of the opening, so that its other frames come back with its values.
    const QString path = m_snapshot.v2[Id3v2Path];
    if (write(path, &m_snapshot.v2Tag))
        showTags(path);
}

void TagCommands::close()
{
    if (m_editor)
        m_editor->close();
}

void TagCommands::copyToId3v2()
{
    // Copies only from a ticked side. Ticking the target side enables its fields through toggled;
    // the five texts go to ID3v2 boxes 1 to 5 (title to comment), and the track box 0 is left as
    // it is.
    if (!m_editor || !m_editor->id3v1Check->isChecked())
        return;
    TagEditor &form = *m_editor;
    form.id3v2Check->setChecked(true);
    for (int i = 0; i < 5; ++i)
        form.setId3v2Text(i + 1, form.id3v1Boxes[size_t(i)]->text());
    form.id3v2Genre->setCurrentIndex(form.id3v1Genre->currentIndex());
}

void TagCommands::copyToId3v1()
{
    // Mirror of copyToId3v2: ID3v2 boxes 1 to 5 go to the five ID3v1 boxes, and the genre index
    // carries over because both lists hold the same items.
    if (!m_editor || !m_editor->id3v2Check->isChecked())
        return;
    TagEditor &form = *m_editor;
    form.id3v1Check->setChecked(true);
    for (int i = 0; i < 5; ++i)
        form.id3v1Boxes[size_t(i)]->setText(form.id3v2Text(i + 1));
    form.id3v1Genre->setCurrentIndex(form.id3v2Genre->currentIndex());
}

} // namespace zirbel
