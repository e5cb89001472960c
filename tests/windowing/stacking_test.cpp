/*
 * Tests Stacking together with setStaysOnTop, and the tray icon helper. Each Stacking entry pairs
 * a window getter with a predicate. modal() removes stay-on-top from every window while its
 * function runs. Afterwards it restores the flag only where the predicate asks for it, and it does
 * this even when the function throws. TrayIcons is checked for tip cutting by code-page bytes and
 * for adding and removing one icon per window.
 */
#include "windowing/ui/stacking.h"
#include "windowing/ui/trayicons.h"

#include "platform/textcodec.h"
#include "support/application.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace zirbel;
using namespace zirbel::windowing;

namespace {

// This reads the widget's flags, not the native window's; the first test shows that the two can
// differ.
bool onTop(const QWidget &w)
{
    return w.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

class StackingTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { test::ensureApplication<QApplication>(); }

    QWidget m_main;
    QWidget m_video;
    // The getter returns null until a test makes this window. The second test shows that Stacking
    // asks each getter again when modal() runs.
    std::unique_ptr<QWidget> m_list; // made later, as the playlist window is
    bool m_mainWants = true;
    bool m_videoWants = false;
    bool m_listWants = false;
    // The lambdas capture this and read the members only when they are called, so they see every
    // change a test makes after construction.
    Stacking m_stacking = [this] {
        Stacking stacking;
        stacking.add({[this] { return &m_main; },
                      [this] {
                          return m_mainWants;
                      }});
        stacking.add({[this] { return &m_video; },
                      [this] {
                          return m_videoWants;
                      }});
        stacking.add({[this] { return m_list.get(); },
                      [this] {
                          return m_listWants;
                      }});
        return stacking;
    }();
};

TEST_F(StackingTest, RestoreLeavesOnlyTheWindowsTheirSettingsAsk)
{
    // The video window was on top before the dialog; its setting no longer asks it.
    setStaysOnTop(m_video, true);
    m_video.show();
    m_main.show();
    bool duringMain = true, duringVideo = true;
    // modal() passes on the function's return value; here it is 7.
    const int answer = m_stacking.modal([&] {
        duringMain = onTop(m_main);
        duringVideo = onTop(m_video);
        return 7;
    });
    EXPECT_EQ(answer, 7);
    EXPECT_FALSE(duringMain);
    EXPECT_FALSE(duringVideo);
    // Only the main window's predicate is true, so only the main window is on top again.
    EXPECT_TRUE(onTop(m_main));
    EXPECT_FALSE(onTop(m_video));
    // The platform window's flags are left alone: Qt would recreate a native window whose
    // stay-on-top flag changed at its next show, and the engine's window in it with it.
    EXPECT_FALSE(m_main.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(StackingTest, AWindowMadeLaterJoinsAndTheBandComesBackAfterAFailedRun)
{
    m_list = std::make_unique<QWidget>();
    m_listWants = true;
    // The exception passes through modal(). The restore still runs, and it includes the window
    // made after construction.
    EXPECT_THROW(m_stacking.modal([]() -> int { throw std::runtime_error("dialog failed"); }),
                 std::runtime_error);
    EXPECT_TRUE(onTop(*m_list));
    EXPECT_TRUE(onTop(m_main));
}

TEST_F(StackingTest, ChangingTheBandKeepsTheNativeWindow)
{
    // winId() creates the native window before show, so `before` is the handle that is actually
    // shown.
    m_video.winId();
    m_video.show();
    const WId before = m_video.winId();
    setStaysOnTop(m_video, true);
    setStaysOnTop(m_video, false);
    // After two changes to the flag, the native window is still the same.
    EXPECT_EQ(m_video.winId(), before);
}

TEST(TrayIconsTest, TipsAreCutTo63CodePageBytesWithoutSplittingACharacter)
{
    const struct
    {
        QString tip;
        QString shown;
    } cases[] = {
        {QStringLiteral("Zirbel视频窗口"), QStringLiteral("Zirbel视频窗口")},
        {QString(63, QLatin1Char('a')), QString(63, QLatin1Char('a'))},
        {QString(64, QLatin1Char('a')), QString(63, QLatin1Char('a'))},
        // 62 ASCII bytes and a two-byte character: the character does not fit.
        {QString(62, QLatin1Char('a')) + QStringLiteral("歌"), QString(62, QLatin1Char('a'))},
        // 31 two-byte characters fill 62 bytes; the 32nd would be 64.
        {QString(40, QChar(0x6B4C)), QString(31, QChar(0x6B4C))},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(TrayIcons::fitTip(c.tip), c.shown) << c.tip.toStdString();
        // Whatever the input, the result stays within the tray's byte limit.
        EXPECT_LE(platform::ansiLength(TrayIcons::fitTip(c.tip)), TrayIcons::kTipBytes);
    }
}

TEST(TrayIconsTest, OneIconPerWindowAddedAndDeletedOnce)
{
    // TrayIcons needs an application object before it is used.
    test::ensureApplication<QApplication>();
    TrayIcons icons;
    QWidget window;
    // Delete fails for a window that has no icon, and a second Add for the same window also fails.
    EXPECT_FALSE(icons.setTrayIcon(TrayIcons::Delete, &window, {}, {}));
    EXPECT_TRUE(icons.setTrayIcon(TrayIcons::Add, &window, {}, QStringLiteral("Zirbel")));
    EXPECT_FALSE(icons.setTrayIcon(TrayIcons::Add, &window, {}, QStringLiteral("Zirbel")));
    EXPECT_TRUE(icons.hasIcon(&window));
    EXPECT_TRUE(icons.setTrayIcon(TrayIcons::Delete, &window, {}, {}));
    EXPECT_FALSE(icons.hasIcon(&window));
}

} // namespace
