#pragma once

#include <QWidget>

namespace zirbel {

// The window Form2.
class VideoWindow : public QWidget
{
    Q_OBJECT
public:
    explicit VideoWindow(QWidget *parent = nullptr);
};

} // namespace zirbel
