#pragma once

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QPointer>

class QSystemTrayIcon;
class QWidget;

namespace zirbel::windowing {

// The notification-area icons of the player's windows: at most one per window, told
// apart by the window. A click on an icon reaches its window's handler as the mouse
// message it stands for.
class TrayIcons : public QObject
{
    Q_OBJECT
public:
    enum Operation { Add = 0, Modify = 1, Delete = 2 };
    // The mouse messages an icon passes on.
    enum Message {
        LeftDown = 513,
        LeftUp = 514,
        LeftDoubleClick = 515,
        RightDown = 516,
        RightUp = 517,
    };

    // The longest tip, in code-page bytes.
    static constexpr qsizetype kTipBytes = 63;

    explicit TrayIcons(QObject *parent = nullptr);
    ~TrayIcons() override;

    // Adds, modifies or deletes the icon of a window. Adding an icon that is there and
    // deleting one that is not are harmless failures (false).
    bool setTrayIcon(int operation, QWidget *window, const QIcon &icon, const QString &tip);
    bool hasIcon(const QWidget *window) const;
    // Deletes every icon (the exit procedure).
    void removeAll();

    // The tip as the icon shows it: at most kTipBytes code-page bytes, never half a
    // character.
    static QString fitTip(const QString &tip);

signals:
    // A mouse message of the window's icon. A click sends the down and up messages in
    // turn, a right click RightDown and RightUp, a double click LeftDoubleClick. A press
    // closes an open menu before its message goes out, as an Escape would.
    void message(QWidget *window, int message);

private:
    QHash<const QWidget *, QSystemTrayIcon *> m_icons;
};

} // namespace zirbel::windowing
