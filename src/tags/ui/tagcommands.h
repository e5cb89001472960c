#pragma once

#include "tags/id3v1.h"
#include "tags/id3v2.h"
#include "tags/tageditrules.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace zirbel {

class TagEditor;

namespace windowing {
class Stacking;
} // namespace windowing

// The tag editor's commands: opening it for a medium (musicinfo of the video window's menu,
// and the playlist window's command of the same caption for its caret entry), showTags, and
// its buttons: Update, Undo, the two copies and Close. The dialog is made the first time a
// command needs it and then lives, hidden or shown, until the player ends. The field arrays
// through which the dialog and the tag formats exchange values live here, from one opening
// to the next.
class TagCommands : public QObject
{
    Q_OBJECT
public:
    struct Needs
    {
        // Whether the playlist is empty, and the media path at its current index.
        std::function<bool()> playlistEmpty;
        std::function<QString()> currentMediaPath;
        // Lets go of the playing medium before its file is rewritten (stop and close), and
        // starts it again afterwards at the position it had unless playback was paused.
        std::function<void()> releaseMedium;
        std::function<void()> resumeMedium;
        windowing::Stacking &stacking;
    };

    explicit TagCommands(Needs needs, QObject *parent = nullptr);
    ~TagCommands() override;

    // Connects musicinfo of the video window's menu tree held by tree.
    void connectItems(const QObject &tree);

    // The tag editor, made on the first call.
    TagEditor &editor();
    // The dialog if it has been made.
    TagEditor *existing() const { return m_editor.get(); }

    // The editor for the current medium (the video window's musicinfo).
    void openForCurrent();
    // The opening command for any file: a fresh opening (opened flag "0"), then showTags.
    void openFor(const QString &path);

    // Loads the tags of the file at path into the dialog and shows it. Nothing happens
    // while the playlist is empty; a file that is not an MP3 closes the dialog and is
    // named in a message instead.
    void showTags(const QString &path);

    void update(); // the boxes written to the file
    void undo();   // the values of the opening written back
    void close();
    void copyToId3v2();
    void copyToId3v1();

    // The values taken at the opening.
    const tags::TagSnapshot &snapshot() const { return m_snapshot; }

private:
    bool write(const QString &path, const QByteArray *baseTag = nullptr);
    tags::EditorValues values() const;

    Needs m_needs;
    std::unique_ptr<TagEditor> m_editor;
    tags::Id3v1Fields m_v1;
    tags::Id3v2Fields m_v2;
    tags::TagSnapshot m_snapshot;
};

} // namespace zirbel
