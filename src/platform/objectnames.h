#pragma once

#include <QLatin1String>
#include <QString>

namespace zirbel::platform {

// The object name of element `index` of a control array: "button(12)", "label(0)".
inline QString arrayName(QLatin1String name, int index)
{
    return QStringLiteral("%1(%2)").arg(name).arg(index);
}

inline QString arrayName(const char *name, int index)
{
    return arrayName(QLatin1String(name), index);
}

} // namespace zirbel::platform
