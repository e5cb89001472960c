#pragma once

#include <QListWidget>

namespace zirbel {

// A multi-select list that shows a check box on every entry: the ticks are the selection.
// Selecting an entry ticks it and ticking it selects it, so the rest of the program reads
// and sets only the selection.
class CheckListWidget : public QListWidget
{
    Q_OBJECT
public:
    explicit CheckListWidget(QWidget *parent = nullptr);

    // Appends an unselected entry with its check box.
    void addEntry(const QString &text);

private:
    void showSelectionAsTicks();
    void takeTickAsSelection(QListWidgetItem *item);
};

} // namespace zirbel
