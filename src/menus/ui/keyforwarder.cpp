/*
 * Turns a watched object's key events into signals. Presses that produce a single character become
 * characterTyped, and non-repeating releases become keyReleased for the given window.
 */
#include "menus/ui/keyforwarder.h"

#include <QKeyEvent>
#include <QWidget>

namespace zirbel::menus {

// Parented to target, so the filter is deleted along with it.
KeyForwarder::KeyForwarder(QObject *target, QWidget *window)
    : QObject(target)
    , m_window(window)
{
    target->installEventFilter(this);
}

bool KeyForwarder::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // A letter typed with Alt is a menu key (Alt+F, Alt+Q), never a character command.
        const bool menuKey = key->modifiers() & (Qt::AltModifier | Qt::MetaModifier);
        if (key->text().size() == 1 && !menuKey)
            emit characterTyped(key->text().front());
    } else if (event->type() == QEvent::KeyRelease) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!key->isAutoRepeat()) {
            // The keypad flag is ignored, so altAlone is true exactly when Alt is the only
            // modifier.
            const Qt::KeyboardModifiers held = key->modifiers() & ~Qt::KeypadModifier;
            emit keyReleased(m_window, key->key(), held == Qt::AltModifier);
        }
    }
    // The base filter returns false, so every key still reaches the watched object.
    return QObject::eventFilter(watched, event);
}

} // namespace zirbel::menus
