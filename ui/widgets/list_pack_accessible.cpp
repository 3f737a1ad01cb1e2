/*
 * Builds the accessible table the toolkit asks for when a ListPackView is inspected. A factory
 * makes one Table per view, and the Table makes HeaderCell and Cell interfaces lazily by child
 * number, registers them with QAccessible and keeps their ids in a hash. Child numbers put the
 * header's columns first, then each row's cells, so child n is row n / columns - 1 and column n %
 * columns. Header and cell interfaces hold the view through a QPointer and report invalid once it
 * is gone. Free functions map an index to its child number and send focus and selection events
 * while assistive technology is active.
 */
#include "ui/widgets/list_pack_accessible.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QHeaderView>
#include <QPointer>
#include <utility>

#include "ui/widgets/list_pack_view.h"

namespace vkz::ui {
namespace {

// A null view gives no model, so Columns and Rows report 0 for it.
QAbstractItemModel* ModelOf(const ListPackView* view) { return view ? view->model() : nullptr; }

int Columns(const ListPackView* view) {
  const QAbstractItemModel* model = ModelOf(view);
  // Counts are taken under the view's root index, so the table covers only the level the view
  // shows.
  return model ? model->columnCount(view->rootIndex()) : 0;
}

int Rows(const ListPackView* view) {
  const QAbstractItemModel* model = ModelOf(view);
  return model ? model->rowCount(view->rootIndex()) : 0;
}

QAccessibleInterface* TableOf(ListPackView* view) { return QAccessible::queryAccessibleInterface(view); }

// A caption of the header.
class HeaderCell : public QAccessibleInterface {
 public:
  // A header cell stands for a column number, not a model index, so it stays valid as long as that
  // column exists.
  HeaderCell(ListPackView* view, int column) : view_(view), column_(column) {}

  int column() const { return column_; }

  // Valid while the view lives and the column is still below the model's column count.
  bool isValid() const override { return view_ && column_ < Columns(view_); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override { return TableOf(view_); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text t) const override {
    // Only the name and the description are answered; any other text, or an invalid header, gives
    // an empty string.
    if (!isValid() || (t != QAccessible::Name && t != QAccessible::Description)) return {};
    const QAbstractItemModel* model = ModelOf(view_);
    if (t == QAccessible::Description) return model->headerData(column_, Qt::Horizontal, Qt::ToolTipRole).toString();
    // The accessible text role wins over the displayed caption where the model gives one.
    const QVariant accessible = model->headerData(column_, Qt::Horizontal, Qt::AccessibleTextRole);
    return accessible.isValid() ? accessible.toString()
                                : model->headerData(column_, Qt::Horizontal, Qt::DisplayRole).toString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid()) return {};
    const QHeaderView* header = view_->header();
    // The section's position is in the header viewport's coordinates and spans its full height.
    // Mapping the viewport's origin gives screen coordinates: a section at 120, 80 wide, in a
    // viewport at global (300, 50) becomes (420, 50, 80, h).
    const QRect section(header->sectionViewportPosition(column_), 0, header->sectionSize(column_),
                        header->viewport()->height());
    return section.translated(header->viewport()->mapToGlobal(QPoint()));
  }
  QAccessible::Role role() const override { return QAccessible::ColumnHeader; }
  QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid()) return state;
    const QHeaderView* header = view_->header();
    // A hidden header or a hidden section reports invisible; no other state is set.
    state.invisible = header->isHidden() || header->isSectionHidden(column_);
    return state;
  }

 private:
  QPointer<ListPackView> view_;
  int column_;
};

// A cell of a row; it follows its row when rows above it come or go.
class Cell : public QAccessibleInterface, public QAccessibleTableCellInterface {
 public:
  // The persistent index moves with its row, so rowIndex and columnIndex read back the cell's
  // current place; it becomes invalid when its row is removed.
  Cell(ListPackView* view, const QModelIndex& index) : view_(view), index_(index) {}

  // Invalid once the view is gone, the row is removed, or the view now shows another model.
  bool isValid() const override { return view_ && index_.isValid() && index_.model() == ModelOf(view_); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override { return TableOf(view_); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text t) const override {
    if (!isValid()) return {};
    // Unlike the header, a cell takes its description from the accessible description role, not
    // from the tooltip.
    if (t == QAccessible::Description) return index_.data(Qt::AccessibleDescriptionRole).toString();
    if (t != QAccessible::Name) return {};
    const QVariant accessible = index_.data(Qt::AccessibleTextRole);
    return accessible.isValid() ? accessible.toString() : index_.data(Qt::DisplayRole).toString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid()) return {};
    return view_->visualRect(index_).translated(view_->viewport()->mapToGlobal(QPoint()));
  }
  QAccessible::Role role() const override { return QAccessible::Cell; }
  QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid()) return state;
    const QItemSelectionModel* selection = view_->selectionModel();
    // Selectable needs a selection mode other than none and the item's selectable flag; the multi
    // and extended flags below build on it.
    const bool selectable =
        view_->selectionMode() != QAbstractItemView::NoSelection && (index_.flags() & Qt::ItemIsSelectable);
    state.selectable = selectable;
    state.multiSelectable = selectable && view_->selectionMode() != QAbstractItemView::SingleSelection;
    state.extSelectable = selectable && (view_->selectionMode() == QAbstractItemView::ExtendedSelection ||
                                         view_->selectionMode() == QAbstractItemView::ContiguousSelection);
    state.selected = selection && selection->isSelected(index_);
    state.focusable = true;
    // Focused only when the view has focus and this cell is its current index.
    state.focused = view_->hasFocus() && view_->currentIndex() == index_;
    const QRect shown = view_->visualRect(index_);
    // Offscreen when the view gives no rectangle for the index, or when its rectangle misses the
    // viewport, as after scrolling it out.
    state.offscreen = !shown.isValid() || !view_->viewport()->rect().intersects(shown);
    return state;
  }
  // Only the table-cell interface is offered here; any other type gives null.
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
  }

  bool isSelected() const override {
    return isValid() && view_->selectionModel() && view_->selectionModel()->isSelected(index_);
  }
  QList<QAccessibleInterface*> columnHeaderCells() const override {
    QAccessibleInterface* table = TableOf(view_);
    // The header cell is the table's child numbered by the column, since the headers come first
    // among the children.
    QAccessibleInterface* header = isValid() && table ? table->child(index_.column()) : nullptr;
    return header ? QList<QAccessibleInterface*>{header} : QList<QAccessibleInterface*>{};
  }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return isValid() ? index_.column() : -1; }
  int rowIndex() const override { return isValid() ? index_.row() : -1; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return TableOf(view_); }

 private:
  QPointer<ListPackView> view_;
  QPersistentModelIndex index_;
};

// The view itself. Its children are made when asked for and kept until the
// rows change; a run then drops the few that were asked for, not a list.
class Table : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit Table(ListPackView* view) : QAccessibleWidget(view, QAccessible::Table) {}
  ~Table() override { DropChildren(); }

  // The widget is the view MakeTable was given, and MakeTable builds a Table only for a
  // ListPackView.
  ListPackView* view() const { return static_cast<ListPackView*>(widget()); }

  QAccessible::Role role() const override { return QAccessible::Table; }
  // One header child per column plus one per cell: 3 columns and 4 rows give 3 × 5 = 15. With no
  // columns there are no children, whatever the rows.
  int childCount() const override { return Columns(view()) * (1 + Rows(view())); }
  QAccessibleInterface* child(int index) const override {
    const int columns = Columns(view());
    // The range check comes before the division, so with no columns nothing is divided by zero.
    if (index < 0 || index >= childCount()) return nullptr;
    // With 3 columns, child 7 is row 7 / 3 - 1 = 1 and column 7 % 3 = 1; children 0 to 2 give row
    // -1, the header.
    const int row = index / columns - 1;
    const int column = index % columns;
    if (const auto kept = children_.constFind(index); kept != children_.cend()) {
      // Without a listener no change of the rows reaches modelChange(): a
      // cell kept from before may have moved with its row, or gone.
      QAccessibleInterface* iface = QAccessible::accessibleInterface(*kept);
      const auto* cell = dynamic_cast<const Cell*>(iface);
      // Header cells are reused as they are. A kept cell is reused only while its persistent index
      // still sits at this row and column; an invalid cell reports -1 and is replaced.
      if (!cell || (cell->rowIndex() == row && cell->columnIndex() == column)) return iface;
      // Deleting by id drops the registration and the interface itself.
      QAccessible::deleteAccessibleInterface(*kept);
      children_.erase(kept);
    }
    QAccessibleInterface* made = nullptr;
    if (index < columns)
      made = new HeaderCell(view(), index);
    else
      made = new Cell(view(), view()->model()->index(row, column, view()->rootIndex()));
    // The toolkit's registry owns the new interface; the hash keeps only its id, keyed by child
    // number.
    children_.insert(index, QAccessible::registerAccessibleInterface(made));
    return made;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (const auto* header = dynamic_cast<const HeaderCell*>(child))
      return header->isValid() && header->parent() == this ? header->column() : -1;
    const auto* cell = dynamic_cast<const Cell*>(child);
    if (!cell || !cell->isValid() || cell->table() != this) return -1;
    // This is the inverse of child(): row 1, column 2 with 3 columns gives 3 × 2 + 2 = 8.
    return Columns(view()) * (cell->rowIndex() + 1) + cell->columnIndex();
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint global(x, y);
    const QHeaderView* header = view()->header();
    // A point over the visible header resolves by column position in the header's viewport; any
    // other point is looked up among the cells.
    if (header->isVisible() && header->rect().contains(header->mapFromGlobal(global))) {
      const int column = header->logicalIndexAt(header->viewport()->mapFromGlobal(global));
      // logicalIndexAt gives -1 past the last section, which yields no child.
      return column < 0 ? nullptr : child(column);
    }
    const QModelIndex index = view()->indexAt(view()->viewport()->mapFromGlobal(global));
    return index.isValid() ? child(ListPackAccessibleChild(*view(), index)) : nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    const QModelIndex current = view()->currentIndex();
    // The current index names the focused child; with none, there is no focused child.
    return current.isValid() ? child(ListPackAccessibleChild(*view(), current)) : nullptr;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override {
    const int columns = Columns(view());
    if (row < 0 || row >= Rows(view()) || column < 0 || column >= columns) return nullptr;
    return child(columns * (row + 1) + column);
  }
  int selectedCellCount() const override {
    int count = 0;
    if (const QItemSelectionModel* selection = view()->selectionModel())
      for (const QItemSelectionRange& range : selection->selection()) count += range.width() * range.height();
    return count;
  }
  QList<QAccessibleInterface*> selectedCells() const override {
    QList<QAccessibleInterface*> cells;
    if (const QItemSelectionModel* selection = view()->selectionModel())
      for (const QModelIndex& index : selection->selectedIndexes())
        cells << child(ListPackAccessibleChild(*view(), index));
    return cells;
  }
  QString columnDescription(int column) const override {
    const QAbstractItemModel* model = ModelOf(view());
    return model ? model->headerData(column, Qt::Horizontal).toString() : QString();
  }
  QString rowDescription(int) const override { return {}; }
  // selectedColumns and selectedRows report only fully selected columns or rows, so partial
  // selections count 0 here.
  int selectedColumnCount() const override { return int(selectedColumns().size()); }
  int selectedRowCount() const override { return int(selectedRows().size()); }
  int columnCount() const override { return Columns(view()); }
  int rowCount() const override { return Rows(view()); }
  QList<int> selectedColumns() const override {
    QList<int> columns;
    if (const QItemSelectionModel* selection = view()->selectionModel())
      for (const QModelIndex& index : selection->selectedColumns()) columns << index.column();
    return columns;
  }
  QList<int> selectedRows() const override {
    QList<int> rows;
    if (const QItemSelectionModel* selection = view()->selectionModel())
      for (const QModelIndex& index : selection->selectedRows()) rows << index.row();
    return rows;
  }
  bool isColumnSelected(int column) const override {
    const QItemSelectionModel* selection = view()->selectionModel();
    // The question is asked under the root index, so it applies to the level the view shows.
    return selection && selection->isColumnSelected(column, view()->rootIndex());
  }
  bool isRowSelected(int row) const override {
    const QItemSelectionModel* selection = view()->selectionModel();
    return selection && selection->isRowSelected(row, view()->rootIndex());
  }
  // Rows are what the list selects; a single selection holds one at most.
  bool selectRow(int row) override { return SelectRow(row, true); }
  bool unselectRow(int row) override { return SelectRow(row, false); }
  // Columns are never selected through the table.
  bool selectColumn(int) override { return false; }
  bool unselectColumn(int) override { return false; }

  // Rows and cells may have moved: the children made so far are dropped, so
  // that none stands for a cell it no longer is.
  void modelChange(QAccessibleTableModelChangeEvent*) override { DropChildren(); }

 private:
  bool SelectRow(int row, bool select) {
    QItemSelectionModel* selection = view()->selectionModel();
    const int columns = Columns(view());
    // No selection model, a row out of range, or no columns refuses the request with false.
    if (!selection || row < 0 || row >= Rows(view()) || columns == 0) return false;
    const QAbstractItemView::SelectionMode mode = view()->selectionMode();
    if (mode == QAbstractItemView::NoSelection) return false;
    QItemSelectionModel::SelectionFlags command = select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect;
    // In single selection, selecting first clears the old selection, so at most one row stays
    // selected.
    if (select && mode == QAbstractItemView::SingleSelection) command |= QItemSelectionModel::Clear;
    const QAbstractItemModel* model = view()->model();
    // The range spans the whole row, columns 0 to columns - 1, so the row checks above see it as
    // fully selected.
    selection->select(
        QItemSelection(model->index(row, 0, view()->rootIndex()), model->index(row, columns - 1, view()->rootIndex())),
        command);
    return true;
  }

  void DropChildren() {
    // The hash is swapped out first, so it is already empty while its ids are deleted.
    const QHash<int, QAccessible::Id> children = std::exchange(children_, {});
    for (const QAccessible::Id id : children) QAccessible::deleteAccessibleInterface(id);
  }

  // Mutable so that child() can cache from const methods; keys are child numbers and values are
  // registry ids.
  mutable QHash<int, QAccessible::Id> children_;
};

QAccessibleInterface* MakeTable(const QString& className, QObject* object) {
  auto* view = qobject_cast<ListPackView*>(object);
  // Answers only when asked under the class name ListPackView for an object that casts to one;
  // anything else returns null, leaving it to other factories or the toolkit's default.
  if (!view || className != QLatin1String(ListPackView::staticMetaObject.className())) return nullptr;
  return new Table(view);
}

void Announce(ListPackView* view, const QModelIndex& index, QAccessible::Event type) {
  // An invalid index, or one from a model other than the view's, sends nothing.
  if (!index.isValid() || index.model() != view->model()) return;
  QAccessibleEvent event(view, type);
  // The event names the child by the same numbering as the table's children.
  event.setChild(ListPackAccessibleChild(*view, index));
  QAccessible::updateAccessibility(&event);
}

}  // namespace

void InstallListPackAccessibility() {
  // A function-local static runs the install once, so repeated calls register the factory only
  // once.
  static const bool installed = (QAccessible::installFactory(&MakeTable), true);
  Q_UNUSED(installed);
}

int ListPackAccessibleChild(const ListPackView& view, const QModelIndex& index) {
  const int columns = Columns(&view);
  // With 4 columns, row 2, column 1 gives 4 × 3 + 1 = 13; row 0 starts after the header's 4
  // children.
  return columns * (index.row() + 1) + index.column();
}

void AnnounceListPackCurrent(ListPackView* view, const QModelIndex& current) {
  // Focus is reported only when an accessibility client is active and the view itself has focus.
  if (QAccessible::isActive() && view->hasFocus()) Announce(view, current, QAccessible::Focus);
}

void AnnounceListPackSelection(ListPackView* view, const QItemSelection& selected, const QItemSelection& deselected) {
  if (!QAccessible::isActive()) return;
  // Only the first range's top-left cell is named: one event for what was added and one for what
  // was removed, however many ranges changed.
  if (!selected.isEmpty()) Announce(view, selected.first().topLeft(), QAccessible::SelectionAdd);
  if (!deselected.isEmpty()) Announce(view, deselected.first().topLeft(), QAccessible::SelectionRemove);
}

}  // namespace vkz::ui
