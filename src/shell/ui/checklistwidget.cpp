/*
 * Keeps a list's check boxes and its selection in step. Two signal handlers copy each change on
 * one side over to the other, so a tick and a selected row always mean the same thing.
 */
#include "shell/ui/checklistwidget.h"

namespace zirbel {

CheckListWidget::CheckListWidget(QWidget *parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::MultiSelection);
    connect(this, &QListWidget::itemSelectionChanged, this, &CheckListWidget::showSelectionAsTicks);
    connect(this, &QListWidget::itemChanged, this, &CheckListWidget::takeTickAsSelection);
}

void CheckListWidget::addEntry(const QString &text)
{
    auto *entry = new QListWidgetItem(text);
    // Checkable, so the user can tick an entry directly; takeTickAsSelection then turns that tick
    // into a selection.
    entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
    entry->setCheckState(Qt::Unchecked);
    addItem(entry);
}

void CheckListWidget::showSelectionAsTicks()
{
    for (int row = 0; row < count(); ++row) {
        QListWidgetItem *entry = item(row);
        const Qt::CheckState tick = entry->isSelected() ? Qt::Checked : Qt::Unchecked;
        // Each handler writes only where the two sides differ. The signal its own write raises
        // then finds them equal and stops, rather than bouncing back and forth without end.
        if (entry->checkState() != tick)
            entry->setCheckState(tick);
    }
}

void CheckListWidget::takeTickAsSelection(QListWidgetItem *item)
{
    const bool ticked = item->checkState() == Qt::Checked;
    if (item->isSelected() != ticked)
        item->setSelected(ticked);
}

} // namespace zirbel
