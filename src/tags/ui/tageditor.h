#pragma once

#include <QWidget>

namespace zirbel {

// The window Form5.
class TagEditor : public QWidget
{
    Q_OBJECT
public:
    explicit TagEditor(QWidget *parent = nullptr);
};

} // namespace zirbel
