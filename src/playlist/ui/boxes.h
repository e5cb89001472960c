#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace zirbel::playlist {

// The input box of the search and rename commands, modal over owner: the prompt and the
// default text; Cancel gives the empty text. Named "InputBox", its window role too, so
// window tools find it as they find the player's windows.
QString inputBox(QWidget &owner, const QString &title, const QString &prompt,
                 const QString &text = QString());

// A message box titled "Zirbel" with the icon, the text and the buttons (the first is the
// default); named "MsgBox" in the same way, its text selectable with the mouse and copied
// with Ctrl+C. Returns the button chosen.
QMessageBox::StandardButton
messageBox(QWidget &owner, QMessageBox::Icon icon, const QString &text,
           QMessageBox::StandardButtons buttons = QMessageBox::Ok,
           QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

} // namespace zirbel::playlist
