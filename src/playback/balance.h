#pragma once

#include <QString>
#include <QStringList>

namespace zirbel::playback {

// The balance slider runs 0..2100: up to 1000 favours the left channel, 1001..1099 is the
// centre, from 1100 on favours the right. The commands that apply a value to the open
// medium, and the text the title label shows for it.
struct BalanceSetting
{
    QStringList commands;
    QString title;
};

BalanceSetting balanceSetting(int balance);

} // namespace zirbel::playback
