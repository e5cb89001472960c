#pragma once

#include <QWidget>

namespace zirbel {

// The window Form4.
class PlaylistWindow : public QWidget
{
    Q_OBJECT
public:
    explicit PlaylistWindow(QWidget *parent = nullptr);
};

} // namespace zirbel
