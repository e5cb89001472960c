/*
 * Desktop helpers for end-to-end tests on an X display, all done by running command-line tools
 * (xdotool, xprop, xwininfo, xmodmap, xclip) through runTool and reading their text output. Key
 * and mouse helpers focus the window first and return false at the first tool that fails.
 * waitUntil polls a condition every 100 ms. WindowManager starts jwm with one of two
 * configurations and waits until the root window names a supporting window manager; its destructor
 * stops it.
 */
#include "support/desktop.h"

#include "support/testsupport.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <algorithm>

namespace zirbel::test {

bool xdotool(const QStringList &arguments)
{
    return runTool(QStringLiteral("xdotool"), arguments);
}

// The condition is tried once more after the deadline, so one that came true during the last 100
// ms sleep still counts; a timeout of 0 or less tries it just once.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        if (condition())
            return true;
        QThread::msleep(100);
    }
    return condition();
}

QString windowName(const QString &window)
{
    QByteArray name;
    runTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), window}, &name);
    return QString::fromUtf8(name).trimmed();
}

// Reads the X=, Y=, WIDTH= and HEIGHT= lines of the --shell output. A missing line reads as 0, a
// negative position such as X=-5 is kept, and a failed call returns an empty QRect.
QRect windowGeometry(const QString &window)
{
    QByteArray shell;
    if (!runTool(QStringLiteral("xdotool"),
                 {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window}, &shell))
        return {};
    int values[4] = {};
    const char *keys[4] = {"X", "Y", "WIDTH", "HEIGHT"};
    for (int i = 0; i < 4; ++i) {
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("^%1=(-?\\d+)$").arg(QLatin1String(keys[i])),
                               QRegularExpression::MultilineOption)
                .match(QString::fromUtf8(shell));
        values[i] = match.captured(1).toInt();
    }
    return {values[0], values[1], values[2], values[3]};
}

bool typeKey(const QString &window, const QString &key)
{
    // --sync waits until the window has focus, so the key is not sent to whichever window had it
    // before.
    return xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}) &&
           xdotool({QStringLiteral("key"), key});
}

bool altKey(const QString &window, const QString &key)
{
    // Alt goes down before the key and comes up after it; a failing step stops the chain.
    return xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}) &&
           xdotool({QStringLiteral("keydown"), QStringLiteral("alt")}) &&
           xdotool({QStringLiteral("keydown"), key}) && xdotool({QStringLiteral("keyup"), key}) &&
           xdotool({QStringLiteral("keyup"), QStringLiteral("alt")});
}

bool altQ(const QString &window)
{
    return altKey(window, QStringLiteral("q"));
}

bool pressKeys(const QStringList &keys)
{
    // Each key is sent with an 80 ms delay; the first failure returns false and the later keys are
    // not sent.
    for (const QString &key : keys) {
        if (!xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("80"), key}))
            return false;
    }
    return true;
}

namespace {

// Gives every character of the text that the keyboard lacks a key of its own, for the rest
// of the display's life. xdotool would map such a character onto a spare key only for the
// moment of its press and then map the key back; Qt reads the new keymap when the server
// tells it so, which on a loaded machine comes after the key was mapped back, and the
// character is lost. A mapping that stays makes typing it like typing a letter. Xvfb's
// keyboard has only 19 spare keys: once a session has typed that many characters of its
// own, a key given earlier to a character this text does not hold is given again.
bool mapMissingCharacters(const QString &text)
{
    // Text of ASCII only needs no keymap change and no xmodmap call.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return true;
    QByteArray keymap;
    if (!runTool(QStringLiteral("xmodmap"), {QStringLiteral("-pke")}, &keymap))
        return false;
    const auto symbolOf = [](QChar character) {
        // The keysym name is U plus four upper-case hex digits: é, code 0xE9, becomes U00E9.
        return QStringLiteral("U%1").arg(character.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    };
    QSet<QString> needed;
    for (const QChar character : text) {
        if (character.unicode() >= 0x80)
            needed.insert(symbolOf(character));
    }
    QSet<QString> mapped;
    QList<int> spare;
    // Keys this session gave a character to (the shipped keymap names no U+ symbol) and
    // that no character of this text needs.
    QList<int> reusable;
    static const QRegularExpression line(QStringLiteral("^keycode\\s+(\\d+)\\s*=\\s*(.*)$"));
    static const QRegularExpression given(QStringLiteral("^U[0-9A-F]{4}$"));
    // Each keymap line reads "keycode N = symbols". A key with no symbols is spare, and a key
    // whose first symbol is a U name that no character of this text needs may be reused. Every
    // symbol found on any key counts as already mapped.
    for (const QString &entry : QString::fromLatin1(keymap).split(u'\n')) {
        const QRegularExpressionMatch match = line.match(entry.trimmed());
        if (!match.hasMatch())
            continue;
        const QStringList symbols = match.captured(2).split(u' ', Qt::SkipEmptyParts);
        if (symbols.isEmpty())
            spare << match.captured(1).toInt();
        else if (given.match(symbols.first()).hasMatch() && !needed.contains(symbols.first()))
            reusable << match.captured(1).toInt();
        for (const QString &symbol : symbols)
            mapped.insert(symbol);
    }
    // takeLast takes from the end, so truly spare keys are used before keys given out earlier are
    // taken back.
    spare = reusable + spare;
    for (const QChar character : text) {
        if (character.unicode() < 0x80)
            continue;
        const QString symbol = symbolOf(character);
        // A character repeated in the text, or already on a key, is mapped at most once, since
        // each new symbol joins `mapped`.
        if (mapped.contains(symbol))
            continue;
        // Running out of keys, or a failing xmodmap, returns false and typeText types nothing.
        if (spare.isEmpty())
            return false;
        const QString assignment =
            QStringLiteral("keycode %1 = %2 %2").arg(spare.takeLast()).arg(symbol);
        if (!runTool(QStringLiteral("xmodmap"), {QStringLiteral("-e"), assignment}))
            return false;
        mapped.insert(symbol);
    }
    return true;
}

} // namespace

bool typeText(const QString &text)
{
    // Keys are mapped first so that xdotool finds every character on a key; characters then go out
    // 40 ms apart.
    return mapMissingCharacters(text) &&
           xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
}

bool clickAt(const QString &window, QPoint at, int button)
{
    // The pointer moves relative to the window's top left, then the given button number is
    // clicked, 1 being the left button.
    return xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                    QString::number(at.x()), QString::number(at.y())}) &&
           xdotool({QStringLiteral("click"), QString::number(button)});
}

QString messageText(const QString &box)
{
    // The box's text fills the width right of its icon, from the layout's margins (11
    // pixels in Qt's own style) at the top and the right.
    const QRect place = windowGeometry(box);
    // For a box 300 pixels wide the click lands at (286, 16). Any failure here returns an empty
    // text.
    if (place.isEmpty() || !clickAt(box, QPoint(place.width() - 14, 16)) ||
        !pressKeys({QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")}))
        return {};
    QByteArray copied;
    // The clipboard is polled for up to 3 seconds until xclip returns non-empty UTF-8 text.
    waitUntil(
        [&] {
            return runTool(QStringLiteral("xclip"),
                           {QStringLiteral("-o"), QStringLiteral("-selection"),
                            QStringLiteral("clipboard"), QStringLiteral("-t"),
                            QStringLiteral("UTF8_STRING")},
                           &copied) &&
                   !copied.isEmpty();
        },
        3000);
    return QString::fromUtf8(copied);
}

bool dragFiles(const QStringList &files, const QString &window, QPoint at)
{
    // Clear of the player's windows, which start at the top left of the screen.
    const QPoint from(1100, 600);
    const QPoint grip = from + QPoint(50, 50);
    QProcess source;
    // The drag source helper is started at `from` with the files as its arguments and is found by
    // its window name; ZIRBEL_DRAGSOURCE is defined outside this file.
    source.start(QStringLiteral(ZIRBEL_DRAGSOURCE),
                 QStringList{QString::number(from.x()), QString::number(from.y())} + files);
    const auto shown = [] {
        QByteArray found;
        return runTool(QStringLiteral("xdotool"),
                       {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                        QStringLiteral("--name"), QStringLiteral("^zirbel-drag-source$")},
                       &found) &&
               !found.trimmed().isEmpty();
    };
    const QPoint to = windowGeometry(window).topLeft() + at;
    bool moved = source.waitForStarted() && waitUntil(shown) &&
                 xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                          QString::number(grip.x()), QString::number(grip.y())}) &&
                 xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    // In steps, each answered by the window under the pointer before the next.
    for (int step = 1; moved && step <= 10; ++step) {
        // There are ten steps of a tenth of the way each; step 10 lands on the target, the
        // window's top left plus `at`.
        const QPoint point = grip + (to - grip) * step / 10;
        moved = xdotool(
            {QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())});
        QThread::msleep(60);
    }
    QThread::msleep(200);
    // The button is released whatever happened before. Success also needs the helper to exit
    // normally with code 0 within 10 seconds; otherwise the helper is killed and false returned.
    const bool released = xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    if (!source.waitForFinished(10000)) {
        source.kill();
        source.waitForFinished();
        return false;
    }
    return moved && released && source.exitStatus() == QProcess::NormalExit &&
           source.exitCode() == 0;
}

WindowManager::WindowManager(bool notificationArea)
    : m_notificationArea(notificationArea)
{}

WindowManager::~WindowManager()
{
    // Only a process that was started and still runs is stopped: terminate, up to 5 seconds of
    // waiting, then kill and wait again.
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(5000))
            m_process->kill();
        m_process->waitForFinished(5000);
    }
}

bool WindowManager::start()
{
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // With a notification area, desktop/jwmrc is used; otherwise desktop/jwmrc-taskbar is used.
    m_process->start(QStringLiteral("jwm"),
                     {QStringLiteral("-f"),
                      dataPath(m_notificationArea ? QStringLiteral("desktop/jwmrc")
                                                  : QStringLiteral("desktop/jwmrc-taskbar"))});
    if (!m_process->waitForStarted(10000))
        return false;
    // Waits up to 10 seconds for the root window's _NET_SUPPORTING_WM_CHECK to name a window,
    // which a window manager sets once it manages the display.
    return waitUntil(
        [] {
            QByteArray out;
            runTool(QStringLiteral("xprop"),
                    {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")}, &out);
            return out.contains("window id");
        },
        10000);
}

bool hasWindowState(const QString &window, const QByteArray &state)
{
    QByteArray out;
    runTool(QStringLiteral("xprop"),
            {QStringLiteral("-id"), window, QStringLiteral("_NET_WM_STATE")}, &out);
    // The atoms follow the '='. Each is trimmed and compared whole, so a request for
    // _NET_WM_STATE_HIDDEN matches that entry but not a longer name that starts with it.
    for (QByteArray atom : out.mid(out.indexOf('=') + 1).split(',')) {
        if (atom.trimmed() == state)
            return true;
    }
    return false;
}

bool isViewable(const QString &window)
{
    QByteArray out;
    runTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window}, &out);
    // The xwininfo result is not checked here: a failed call has no Map State line and gives
    // false, as it does in isHidden.
    return out.contains("Map State: IsViewable");
}

bool isHidden(const QString &window)
{
    QByteArray out;
    return runTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window}, &out) &&
           out.contains("Map State: IsUnMapped");
}

bool clickTaskButton(int slot)
{
    QByteArray size;
    if (!runTool(QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")}, &size))
        return false;
    // getdisplaygeometry prints width and height. The click goes to x = slot × 256 + 60, 14 pixels
    // above the bottom edge, so slot 1 on a 768-high display is (316, 754).
    const int height = size.trimmed().split(' ').value(1).toInt();
    return xdotool({QStringLiteral("mousemove"), QString::number(slot * 256 + 60),
                    QString::number(height - 14)}) &&
           xdotool({QStringLiteral("click"), QStringLiteral("1")});
}

std::optional<QString> trayIcon(qint64 pid)
{
    QByteArray windows;
    runTool(QStringLiteral("xdotool"),
            {QStringLiteral("search"), QStringLiteral("--pid"), QString::number(pid), QString()},
            &windows);
    for (const QByteArray &id : windows.split('\n')) {
        const QString window = QString::fromLatin1(id.trimmed());
        if (window.isEmpty() || !isViewable(window))
            continue;
        const QRect place = windowGeometry(window);
        // Only small viewable windows count as a tray icon: 8 to 64 wide, at most 64 high and
        // starting below y = 700. The first whose owner matches is returned.
        if (place.width() < 8 || place.width() > 64 || place.height() > 64 || place.top() <= 700)
            continue;
        // The search may answer with windows of other programs too (the panel's own).
        QByteArray owner;
        runTool(QStringLiteral("xprop"),
                {QStringLiteral("-id"), window, QStringLiteral("_NET_WM_PID")}, &owner);
        // Matching a space plus the pid at the end keeps pid 12 from matching a window of pid 112.
        if (owner.trimmed().endsWith(" " + QByteArray::number(pid)))
            return window;
    }
    return std::nullopt;
}

} // namespace zirbel::test
