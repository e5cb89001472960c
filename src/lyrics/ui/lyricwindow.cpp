#include "lyrics/ui/lyricwindow.h"

namespace zirbel {

LyricWindow::LyricWindow(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Form6"));
}

} // namespace zirbel
