#include "playlist/ui/playlistwindow.h"

namespace zirbel {

PlaylistWindow::PlaylistWindow(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Form4"));
}

} // namespace zirbel
