#include "playback/ui/videowindow.h"

namespace zirbel {

VideoWindow::VideoWindow(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Form2"));
}

} // namespace zirbel
