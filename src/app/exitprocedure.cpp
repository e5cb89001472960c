/*
 * Shuts the player down in a fixed order: the medium is stopped and closed, the list written and
 * the master volume given back, then the saved state gathered from the list, sliders, playback
 * mode, display and main window's place, and only then the windows closed and the event loop
 * ended.
 */
#include "app/exitprocedure.h"

#include "app/mastervolumekeeper.h"
#include "app/savedstate.h"
#include "platform/mcidevice.h"
#include "platform/units.h"
#include "playback/displaystate.h"
#include "playback/playback.h"
#include "playback/slidervalue.h"
#include "playlist/playlistmodel.h"

#include <QCoreApplication>
#include <QWidget>

namespace zirbel {

ExitProcedure::ExitProcedure(Needs needs)
    : m_needs(std::move(needs))
{}

void ExitProcedure::run()
{
    // A second call returns at once, so nothing is stopped, written or closed twice.
    if (m_ran)
        return;
    m_ran = true;

    m_needs.mci.mciSendString(QStringLiteral("stop Movie"));
    m_needs.mci.mciSendString(QStringLiteral("close Movie"));
    writeLastList(m_needs.listFile, m_needs.playlist.paths());
    m_needs.masterVolume.giveBack();

    SavedState state;
    state.index = m_needs.playlist.currentIndex();
    state.time = m_needs.seek.value();
    state.max = m_needs.seek.max();
    state.volume = m_needs.volume.value();
    state.playMode = m_needs.playback.playMode();
    state.timeMode = m_needs.display.timeMode;
    const QWidget &main = m_needs.mainWindow;
    const QPoint place = main.pos();
    // 1440 divided by the window's dots per inch is the twips per pixel, 15 at 96 dpi.
    state.left = platform::pixelsToTwips(place.x(), 1440.0 / main.logicalDpiX());
    state.top = platform::pixelsToTwips(place.y(), 1440.0 / main.logicalDpiY());
    writeSavedState(m_needs.options, state);

    // Runs after the window's place has been read, since closing the windows comes last.
    m_needs.closeWindows();
    QCoreApplication::exit(0);
}

} // namespace zirbel
