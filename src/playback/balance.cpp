/*
 * Turns a balance slider value into the commands that set each channel's volume on the open
 * medium, and into the title text that names the side and its percentage.
 */
#include "playback/balance.h"

namespace zirbel::playback {

BalanceSetting balanceSetting(int b)
{
    if (b <= 1000) {
        return {{QStringLiteral("setaudio Movie right volume to %1").arg(b),
                 QStringLiteral("setaudio Movie left volume to 1000")},
                QStringLiteral("声道平衡： 左: %1%").arg((1000 - b) / 10)};
    }
    if (b < 1100) {
        return {{QStringLiteral("setaudio Movie volume to 1000")},
                QStringLiteral("声道平衡： 中心")};
    }
    // For example, 1600 sets the left channel to 500 and the right to 1000, and the title shows
    // right 50%.
    return {{QStringLiteral("setaudio Movie left volume to %1").arg(2100 - b),
             QStringLiteral("setaudio Movie right volume to 1000")},
            QStringLiteral("声道平衡： 右: %1%").arg((b - 1100) / 10)};
}

} // namespace zirbel::playback
