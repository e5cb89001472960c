#include "shell/ui/settingsdialog.h"

#include <QCheckBox>
#include <QLineEdit>

namespace zirbel {

SettingsDialog::SettingsDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form3"));
    for (int k = 0; k < int(Check1.size()); ++k) {
        Check1[size_t(k)] = new QCheckBox(this);
        Check1[size_t(k)]->setObjectName(QStringLiteral("Check1(%1)").arg(k));
    }
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text3 = new QLineEdit(this);
    Text3->setObjectName(QStringLiteral("Text3"));
}

} // namespace zirbel
