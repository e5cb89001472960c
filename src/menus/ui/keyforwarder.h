#pragma once

#include <QObject>

namespace zirbel::menus {

// Passes the keys of a window (or of a control of it) on to the player's shared key
// handlers: typed characters to the character-key handler, releases to the key-up handler.
class KeyForwarder : public QObject
{
    Q_OBJECT
public:
    // Watches `target`; `window` is the window the keys count for.
    KeyForwarder(QObject *target, QWidget *window);

signals:
    void characterTyped(QChar character);
    void keyReleased(QWidget *window, int key, bool altAlone);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
};

} // namespace zirbel::menus
