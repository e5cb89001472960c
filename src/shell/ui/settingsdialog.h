#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QLineEdit;

namespace zirbel {

// The settings dialog Form3. Created hidden at start-up and never unloaded: its controls
// are the live settings that every part of the player reads when it acts.
class SettingsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SettingsDialog(QWidget *parent = nullptr);

    std::array<QCheckBox *, 10> Check1{};
    QLineEdit *Text1 = nullptr;
    QLineEdit *Text2 = nullptr;
    QLineEdit *Text3 = nullptr;
};

} // namespace zirbel
