/*
 * Binds each transport item of the command tree to one Playback call: prew runs forward, up runs
 * previous and down runs next. It also hands the video window's two timers to
 * Playback::positionTick and Displays::tick.
 */
#include "playback/ui/transportcommands.h"

#include "menus/ui/menubuilder.h"
#include "platform/objectnames.h"
#include "playback/displays.h"
#include "playback/playback.h"
#include "playback/ui/videowindow.h"

#include <QTimer>

namespace zirbel::playback {

void connectTransportCommands(VideoWindow &tree, Playback &playback, Displays &displays)
{
    Playback *pb = &playback;
    const auto on = [&tree, pb](const QString &name, std::function<void()> command) {
        menus::onItem(&tree, name, pb, std::move(command));
    };
    on(QStringLiteral("play"), [pb] { pb->play(); });
    on(QStringLiteral("pause"), [pb] { pb->pause(); });
    on(QStringLiteral("prew"), [pb] { pb->forward(); });
    on(QStringLiteral("back"), [pb] { pb->back(); });
    on(QStringLiteral("up"), [pb] { pb->previous(); });
    on(QStringLiteral("down"), [pb] { pb->next(); });
    // Each play-mode lambda captures its own index i by value, 0..3.
    for (int i = 0; i < 4; ++i)
        on(platform::arrayName("lround", i), [pb, i] { pb->choosePlayMode(i); });

    QObject::connect(tree.positionTimer, &QTimer::timeout, pb, &Playback::positionTick);
    QObject::connect(tree.refreshTimer, &QTimer::timeout, &displays, &Displays::tick);
}

} // namespace zirbel::playback
