#pragma once
// What assistive technology sees of listPack's view: a table of the model's
// rows and columns under the header's texts, with the selection and the
// current cell, as the toolkit shows its own item views. The header's cells
// come first among the children, row by row after them.
#include <QItemSelection>
#include <QModelIndex>

namespace vkz::ui {

class ListPackView;

// Lets the toolkit make the table for every ListPackView; once is enough.
void InstallListPackAccessibility();

// The number of the child that stands for `index` among the table's children.
int ListPackAccessibleChild(const ListPackView& view, const QModelIndex& index);

// Tell assistive technology, when one listens, that the current cell or the
// selection changed.
void AnnounceListPackCurrent(ListPackView* view, const QModelIndex& current);
void AnnounceListPackSelection(ListPackView* view, const QItemSelection& selected, const QItemSelection& deselected);

}  // namespace vkz::ui
