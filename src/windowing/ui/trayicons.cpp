/*
 * Keeps one notification-area icon per player window in a hash keyed by the window, and turns each
 * icon's activations into the mouse messages the window's handler expects. setTrayIcon adds,
 * modifies or deletes an entry, and returns false for a null window, an unknown operation, an add
 * over an existing icon or a change to a missing one. Each icon is owned by this object and is
 * deleted with its window, by Delete, by removeAll or by the destructor.
 */
#include "windowing/ui/trayicons.h"

#include "platform/textcodec.h"

#include <QApplication>
#include <QSystemTrayIcon>
#include <QWidget>

namespace zirbel::windowing {

TrayIcons::TrayIcons(QObject *parent)
    : QObject(parent)
{}

TrayIcons::~TrayIcons()
{
    removeAll();
}

// Round-trips the tip through the code page: a 70-character ASCII tip comes back as its first 63
// characters, and a character whose bytes would cross byte 63 is left out whole.
QString TrayIcons::fitTip(const QString &tip)
{
    const QByteArray bytes = platform::toAnsi(tip);
    return platform::fromAnsi(platform::cutAnsi(bytes, kTipBytes));
}

bool TrayIcons::hasIcon(const QWidget *window) const
{
    return m_icons.contains(window);
}

bool TrayIcons::setTrayIcon(int operation, QWidget *window, const QIcon &icon, const QString &tip)
{
    if (!window)
        return false;
    QSystemTrayIcon *existing = m_icons.value(window);
    switch (operation) {
    case Add: {
        if (existing)
            return false;
        auto *tray = new QSystemTrayIcon(icon, this);
        tray->setToolTip(fitTip(tip));
        // The window is held by a QPointer because a handler may destroy it while a message is
        // out; the checks before each up message stop a second emit for a window that is gone.
        connect(tray, &QSystemTrayIcon::activated, this,
                [this, target = QPointer<QWidget>(window)](QSystemTrayIcon::ActivationReason why) {
                    if (!target)
                        return;
                    // A press on any icon closes an open menu, as an Escape would.
                    if (why == QSystemTrayIcon::Trigger || why == QSystemTrayIcon::Context)
                        if (QWidget *popup = QApplication::activePopupWidget())
                            popup->close();
                    switch (why) {
                    case QSystemTrayIcon::Trigger:
                        emit message(target, LeftDown);
                        if (target)
                            emit message(target, LeftUp);
                        break;
                    case QSystemTrayIcon::DoubleClick:
                        emit message(target, LeftDoubleClick);
                        break;
                    case QSystemTrayIcon::Context:
                        emit message(target, RightDown);
                        if (target)
                            emit message(target, RightUp);
                        break;
                    default:
                        break;
                    }
                });
        // A window that goes away takes its icon with it.
        connect(window, &QObject::destroyed, this, [this, window] { delete m_icons.take(window); });
        m_icons.insert(window, tray);
        tray->show();
        return true;
    }
    case Modify:
        if (!existing)
            return false;
        existing->setIcon(icon);
        existing->setToolTip(fitTip(tip));
        return true;
    case Delete:
        if (!existing)
            return false;
        // Taken out of the hash before deletion, so the destroyed connection made at Add later
        // finds no entry; take then returns nullptr and nothing is deleted twice.
        m_icons.remove(window);
        existing->hide();
        delete existing;
        return true;
    default:
        return false;
    }
}

void TrayIcons::removeAll()
{
    for (QSystemTrayIcon *tray : std::as_const(m_icons)) {
        tray->hide();
        delete tray;
    }
    m_icons.clear();
}

} // namespace zirbel::windowing
