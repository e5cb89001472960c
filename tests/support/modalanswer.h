#pragma once

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace zirbel::test {

// Answers the next modal dialog, input box or message box once it is on show, as a person
// would: the answer gets the dialog and clicks, types or accepts. With a watcher, the
// waiting ends when the watcher goes (a box that must not come: see NoModal).
inline void whenModal(std::function<void(QWidget *)> answer, QObject *watcher = nullptr)
{
    const auto look = [answer = std::move(answer), watcher = QPointer<QObject>(watcher),
                       watched = watcher != nullptr]() {
        if (watched && !watcher)
            return;
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) {
            whenModal(answer, watcher);
            return;
        }
        answer(modal);
    };
    QTimer::singleShot(0, look);
}

// For as long as it lives, cancels every modal box that comes up (as its close button
// does) and remembers the class of each: the input box and nothing after it, say.
class CancelEveryModal : public QObject
{
public:
    CancelEveryModal() { watch(); }
    const QStringList &shown() const { return m_shown; }

private:
    void watch()
    {
        whenModal(
            [this](QWidget *modal) {
                m_shown.append(QString::fromLatin1(modal->metaObject()->className()));
                modal->close();
                watch();
            },
            this);
    }
    QStringList m_shown;
};

// The entries of a file dialog's filter box as a person reads them.
inline QStringList filterBox(const QFileDialog *dialog)
{
    QStringList shown;
    if (const auto *box = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"))) {
        for (int i = 0; i < box->count(); ++i)
            shown << box->itemText(i);
    }
    return shown;
}

} // namespace zirbel::test
