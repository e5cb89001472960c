#pragma once

#include <QWidget>

namespace zirbel {

// The window Form6.
class LyricWindow : public QWidget
{
    Q_OBJECT
public:
    explicit LyricWindow(QWidget *parent = nullptr);
};

} // namespace zirbel
