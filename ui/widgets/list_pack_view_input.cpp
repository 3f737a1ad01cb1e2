// listPack's view: keys, clicks and the selection, and the widths its
// columns take from their contents, as in the tree view.
#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

#include "ui/widgets/list_pack_accessible.h"
#include "ui/widgets/list_pack_view.h"

namespace vkz::ui {

// A search goes on from the current row, or from the one after it when it
// starts anew or repeats one letter, and wraps around.
void ListPackView::keyboardSearch(const QString& search) {
  // With no rows or no columns there is nothing to match, and the typed text is not kept.
  if (RowCount() == 0 || !model()->columnCount(rootIndex())) return;
  executeDelayedItemsLayout();
  QModelIndex start = currentIndex().isValid() ? currentIndex() : IndexOf(0);
  bool skipRow = false;
  // The clock runs from the first key on; restart() gives the time since the previous key and
  // starts the next interval.
  const bool timed = keyboardInputTime_.isValid();
  const qint64 elapsed = timed ? keyboardInputTime_.restart() : 0;
  if (!timed) keyboardInputTime_.start();
  // An empty search, the first key or a pause longer than the application's input interval starts
  // a new text, looked for from the row below the current one, or from row 0 itself when there is
  // no current row.
  if (search.isEmpty() || !timed || elapsed > QApplication::keyboardInputInterval()) {
    keyboardInput_ = search;
    skipRow = currentIndex().isValid();
  } else {
    keyboardInput_ += search;
  }
  bool sameKey = false;
  if (keyboardInput_.size() > 1) {
    // Every character the same, as in "aaa" where count('a') is 3 and the size is 3: only "a" is
    // looked for, from the row after the current one, so each press steps to the next row starting
    // with that letter.
    sameKey = keyboardInput_.count(keyboardInput_.back()) == keyboardInput_.size();
    if (sameKey) skipRow = true;
  }
  if (skipRow) {
    // Past the last row the search starts again at row 0, in the same column.
    const QModelIndex below = IndexOf(start.row() + 1, start.column());
    start = below.isValid() ? below : IndexOf(0, start.column());
  }
  if (!start.isValid()) return;
  const QString searchString = sameKey ? QString(keyboardInput_.front()) : keyboardInput_;
  // By default match() returns the first row whose display text starts with the string, wrapping
  // past the end back to the start.
  const QModelIndexList match = model()->match(start, Qt::DisplayRole, searchString);
  if (match.isEmpty()) return;
  // The hit is taken in column 0 and moved to the start's column, so the current cell keeps its
  // column.
  QModelIndex found = IndexOf(match.front().row());
  if (start.column() > 0) found = found.sibling(found.row(), start.column());
  if (found.isValid()) setCurrentIndex(found);
}

void ListPackView::selectAll() {
  if (!selectionModel()) return;
  executeDelayedItemsLayout();
  const int rows = RowCount();
  // Single and no selection keep at most one row, so select all does nothing there, nor in an
  // empty list.
  if (selectionMode() == SingleSelection || selectionMode() == NoSelection || rows == 0) return;
  // Whole rows over every column, replacing the selection; Select leaves the hidden columns out.
  Select(0, rows - 1, 0, model()->columnCount(rootIndex()) - 1,
         QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// The widest row among those in sight and around them, as far as the
// header's precision allows.
int ListPackView::sizeHintForColumn(int column) const {
  const int rows = RowCount();
  // -1 for an empty list, which the caption's width outweighs in resizeColumnToContents.
  if (rows == 0) return -1;
  ensurePolished();
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  // Negative: every row; 0: about a viewport's worth of rows; N: at most N rows.
  const int maximumProcessRows = header_->resizeContentsPrecision();
  int start = TopRow();
  // The rows in sight, from the top row down to the one at the viewport's bottom edge, or down to
  // the last row.
  int end = start < 0 || rowHeight_ <= 0 ? -1 : std::min(rows - 1, RowAt(viewport()->height()));
  if (end < 0) end = rows - 1;
  // When the list's end is in sight, or no top row is known, rows are counted back from the last
  // one; with 20 px rows, a 100 px viewport and precision 0, start steps back five rows from end -
  // 1, so the last seven rows are measured.
  if (start < 0 || end == rows - 1) {
    end = rows - 1;
    if (maximumProcessRows < 0) {
      start = 0;
    } else if (maximumProcessRows == 0) {
      start = std::max(0, end - 1);
      int remainingHeight = viewport()->height();
      while (start > 0 && remainingHeight > 0) {
        remainingHeight -= rowHeight_;
        --start;
      }
    } else {
      start = std::max(0, end - maximumProcessRows);
    }
  }
  int width = 0;
  const auto widen = [&](int row) {
    const QModelIndex index = IndexOf(row, column);
    width = std::max(width, itemDelegateForIndex(index)->sizeHint(option, index).width());
  };
  int processed = 0;
  // Stops once N rows are measured; with precision 0 or below, ++processed never equals it, so
  // every chosen row is.
  for (int row = start; row <= end; ++row) {
    widen(row);
    if (++processed == maximumProcessRows) break;
  }
  --end;
  // Precision 0 keeps to the rows already measured: processed equal to 0 ends the loop below at
  // once.
  if (maximumProcessRows == 0) processed = 0;
  // Then the rows around them, above and below by turns as processed is odd or even, each side
  // alone once the other is used up, until N rows are counted or the whole list is; a negative
  // precision is never reached and so covers every row.
  while (processed != maximumProcessRows && (start > 0 || end < rows - 1)) {
    if ((processed % 2 && start > 0) || end == rows - 1)
      widen(--start);
    else
      widen(++end);
    ++processed;
  }
  return width;
}

void ListPackView::resizeColumnToContents(int column) {
  executeDelayedItemsLayout();
  if (column < 0 || column >= header_->count()) return;
  const int contents = sizeHintForColumn(column);
  // A hidden header's caption takes no room; with an empty list and a hidden header the column is
  // set 0 wide.
  const int caption = header_->isHidden() ? 0 : header_->sectionSizeHint(column);
  header_->resizeSection(column, std::max(contents, caption));
}

// A double click below the last row is no click on the list.
void ListPackView::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  // Ignored while the view is in any state such as dragging or editing, outside the viewport, and
  // where RowAt finds no row.
  if (state() != NoState || !viewport()->rect().contains(point) || RowAt(point.y()) < 0) return;
  QAbstractItemView::mouseDoubleClickEvent(event);
}

QModelIndex ListPackView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers) {
  executeDelayedItemsLayout();
  const QModelIndex current = currentIndex();
  const int rows = RowCount();
  if (!current.isValid()) {
    // With no current cell: row 0 in the first column not hidden, counted in visual order; nothing
    // when the list is empty or every column is hidden.
    int column = 0;
    while (column < header_->count() && header_->isSectionHidden(header_->logicalIndex(column))) ++column;
    if (rows > 0 && column < header_->count()) return IndexOf(0, header_->logicalIndex(column));
    return {};
  }
  const int row = std::max(0, current.row());
  switch (cursorAction) {
    case MoveNext:
    // Down and up stop at the last row and at row 0 instead of wrapping.
    case MoveDown: return IndexOf(row + 1 < rows ? row + 1 : row, current.column());
    case MovePrevious:
    case MoveUp: return IndexOf(row > 0 ? row - 1 : row, current.column());
    case MoveLeft:
    case MoveRight: {
      // A row has no children to open or close: the keys move the columns
      // in sight, or the current cell where cells are selected.
      const int step = cursorAction == MoveLeft ? -1 : 1;
      // In cell or column selection the cursor goes to the next column not hidden, in visual
      // order; past either end logicalIndex gives -1 and the sibling is invalid, so, as in row
      // selection, the view scrolls one step sideways and the current cell stays.
      if (selectionBehavior() == SelectItems || selectionBehavior() == SelectColumns) {
        int visual = header_->visualIndex(current.column()) + step;
        while (visual >= 0 && visual < header_->count() && ColumnHiddenAt(visual)) visual += step;
        const QModelIndex next = current.sibling(current.row(), header_->logicalIndex(visual));
        if (next.isValid()) return next;
      }
      QScrollBar* horizontal = horizontalScrollBar();
      horizontal->setValue(horizontal->value() + step * horizontal->singleStep());
      updateGeometries();
      viewport()->update();
      return current;
    }
    case MovePageUp: {
      // The row one viewport height above the current row's top; where none is found, or it lies
      // past the end, row 0.
      const int above = RowAt(RowTop(row) - viewport()->height());
      return IndexOf(above == -1 || above >= rows ? 0 : above, current.column());
    }
    case MovePageDown: {
      // The row one viewport height below the current row's top; where none is found, or it lies
      // past the end, the last row.
      const int below = RowAt(RowTop(row) + viewport()->height());
      return IndexOf(below == -1 || below >= rows ? rows - 1 : below, current.column());
    }
    case MoveHome: return IndexOf(0, current.column());
    case MoveEnd: return IndexOf(rows - 1, current.column());
  }
  return current;
}

void ListPackView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
  if (!selectionModel() || rect.isNull()) return;
  executeDelayedItemsLayout();
  // A rectangle dragged up or to the left has its edges the other way round; they are put in order
  // before the cells are looked up.
  const QPoint topLeft(std::min(rect.left(), rect.right()), std::min(rect.top(), rect.bottom()));
  const QPoint bottomRight(std::max(rect.left(), rect.right()), std::max(rect.top(), rect.bottom()));
  QModelIndex first = indexAt(topLeft);
  QModelIndex last = indexAt(bottomRight);
  // Neither corner on a cell, as in a drag through the empty space below the rows: the selection
  // is only cleared, and only when the command asks it.
  if (!first.isValid() && !last.isValid()) {
    if (command & QItemSelectionModel::Clear) selectionModel()->clear();
    return;
  }
  const int rows = RowCount();
  // A corner off the cells stretches the range to row 0 in column 0, or to the last row in the
  // last visual column.
  if (!first.isValid() && rows > 0) first = IndexOf(0);
  if (!last.isValid() && rows > 0) last = IndexOf(rows - 1, header_->logicalIndex(header_->count() - 1));
  Select(first.row(), last.row(), first.column(), last.column(), command);
}

// The rows from `top` to `bottom`, over the visible columns between the two
// given ones, as ranges of adjacent columns.
void ListPackView::Select(int top, int bottom, int leftColumn, int rightColumn,
                          QItemSelectionModel::SelectionFlags command) {
  const int leftVisual = header_->visualIndex(leftColumn);
  const int rightVisual = header_->visualIndex(rightColumn);
  QList<int> logical;
  for (int visual = std::min(leftVisual, rightVisual); visual <= std::max(leftVisual, rightVisual); ++visual)
    if (!ColumnHiddenAt(visual)) logical.append(header_->logicalIndex(visual));
  // Sorted by logical index, adjacent columns join into one range, since a range spans logical
  // columns: visible columns 0, 1 and 3 give the ranges 0 to 1 and 3 to 3.
  std::sort(logical.begin(), logical.end());
  QItemSelection selection;
  for (int i = 0; i < logical.size();) {
    int j = i;
    while (j + 1 < logical.size() && logical.at(j + 1) == logical.at(j) + 1) ++j;
    // top above bottom adds no range; the empty selection still goes to the model with the
    // command.
    if (top <= bottom)
      selection.append(QItemSelectionRange(IndexOf(top, logical.at(i)), IndexOf(bottom, logical.at(j))));
    i = j + 1;
  }
  selectionModel()->select(selection, command);
}

void ListPackView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QAbstractItemView::currentChanged(current, previous);
  AnnounceListPackCurrent(this, current);
}

void ListPackView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  QAbstractItemView::selectionChanged(selected, deselected);
  AnnounceListPackSelection(this, selected, deselected);
}

QRegion ListPackView::visualRegionForSelection(const QItemSelection& selection) const {
  QRegion region;
  const QRect viewportRect = viewport()->rect();
  for (const QItemSelectionRange& range : selection) {
    if (!range.isValid()) continue;
    QModelIndex left = range.topLeft();
    while (left.isValid() && isIndexHidden(left)) left = left.sibling(left.row(), left.column() + 1);
    if (!left.isValid()) continue;
    QModelIndex right = range.bottomRight();
    while (right.isValid() && isIndexHidden(right))
      right = right.column() > 0 ? right.sibling(right.row(), right.column() - 1) : QModelIndex();
    if (!right.isValid()) continue;
    const QRect leftRect = visualRect(left);
    const QRect rightRect = visualRect(right);
    const int top = std::min(leftRect.top(), rightRect.bottom());
    const int bottom = std::max(leftRect.top(), rightRect.bottom());
    const int height = bottom - top + 1;
    // With moved sections a range's logical columns may lie apart on screen, so each column gets
    // its own rectangle.
    if (header_->sectionsMoved()) {
      for (int column = range.left(); column <= range.right(); ++column) {
        const QRect rect(columnViewportPosition(column), top, columnWidth(column), height);
        if (viewportRect.intersects(rect)) region += rect;
      }
    } else {
      QRect combined = leftRect | rightRect;
      // Otherwise one rectangle, from the left column's position across to the right cell; only
      // what meets the viewport is added.
      combined.setX(columnViewportPosition(range.left()));
      if (viewportRect.intersects(combined)) region += combined;
    }
  }
  return region;
}

}  // namespace vkz::ui
