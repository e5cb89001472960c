#include "playlist/ui/boxes.h"

#include <QInputDialog>

namespace zirbel::playlist {

QString inputBox(QWidget &owner, const QString &title, const QString &prompt, const QString &text)
{
    QInputDialog box(&owner);
    box.setObjectName(QStringLiteral("InputBox"));
    box.setWindowRole(box.objectName());
    box.setWindowTitle(title);
    box.setLabelText(prompt);
    box.setTextValue(text);
    return box.exec() == QDialog::Accepted ? box.textValue() : QString();
}

QMessageBox::StandardButton messageBox(QWidget &owner, QMessageBox::Icon icon, const QString &text,
                                       QMessageBox::StandardButtons buttons,
                                       QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, QStringLiteral("Zirbel"), text, buttons, &owner);
    box.setObjectName(QStringLiteral("MsgBox"));
    box.setWindowRole(box.objectName());
    // The text can be selected with the mouse and copied (Ctrl+A, Ctrl+C), as a desktop's
    // message boxes allow: a path in it can be taken elsewhere.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return QMessageBox::StandardButton(box.exec());
}

} // namespace zirbel::playlist
