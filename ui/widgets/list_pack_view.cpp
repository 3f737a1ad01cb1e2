#include "ui/widgets/list_pack_view.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "ui/widgets/steady_scroll_bar.h"

namespace vkz::ui {
namespace {

// A font without a glyph of its own for some printable ASCII character sets
// that character in another font, which may be taller.
bool CoversPrintableAscii(const QFont& font) {
  const QFontMetrics metrics(font);
  for (char16_t c = 0x20; c <= 0x7e; ++c)
    if (!metrics.inFont(QChar(c))) return false;
  return true;
}

}  // namespace

// As the tree view sets itself up: whole rows, one selected, scrolled by the
// pixel sideways and by the row up and down; a header whose sections move,
// all but the first, and whose last section stretches; unsorted.
ListPackView::ListPackView(QWidget* parent)
    : QAbstractItemView(parent), header_(new QHeaderView(Qt::Horizontal, this)) {
  setSelectionBehavior(SelectRows);
  setSelectionMode(SingleSelection);
  setHorizontalScrollMode(ScrollPerPixel);
  // Rows are placed by their number: the view scrolls by the row.
  setVerticalScrollMode(ScrollPerItem);
  setAttribute(Qt::WA_MacShowFocusRect);
  // The view follows its new bar as it followed the one it was made with.
  setVerticalScrollBar(new SteadyScrollBar(Qt::Vertical, this));
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, &ListPackView::verticalScrollbarAction);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &ListPackView::verticalScrollbarValueChanged);
  header_->setSectionsMovable(true);
  header_->setStretchLastSection(true);
  header_->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  header_->setFirstSectionMovable(false);
  // No sorting: the header's sections take no clicks and show no order.
  header_->setSortIndicatorShown(false);
  header_->setSectionsClickable(false);
  connect(header_, &QHeaderView::sectionResized, this, [this](int column) { ColumnResized(column); });
  connect(header_, &QHeaderView::sectionMoved, this, [this] {
    updateGeometries();
    viewport()->update();
  });
  connect(header_, &QHeaderView::sectionCountChanged, this, [this] {
    updateGeometries();
    viewport()->update();
  });
  connect(header_, &QHeaderView::sectionHandleDoubleClicked, this, &ListPackView::resizeColumnToContents);
  connect(header_, &QHeaderView::geometriesChanged, this, &ListPackView::updateGeometries);
}

void ListPackView::setModel(QAbstractItemModel* model) {
  if (model == this->model()) return;
  if (this->model()) disconnect(this->model(), &QAbstractItemModel::rowsRemoved, this, nullptr);
  geometryRecursionBlock_ = true;  // the header's signals wait for the view
  header_->setModel(model);
  geometryRecursionBlock_ = false;
  QAbstractItemView::setModel(model);
  connect(this->model(), &QAbstractItemModel::rowsRemoved, this,
          [this](const QModelIndex& parent, int first, int last) { RowsRemoved(parent, first, last); });
  rowHeight_ = 0;
}

void ListPackView::setSelectionModel(QItemSelectionModel* selectionModel) {
  header_->setSelectionModel(selectionModel);
  QAbstractItemView::setSelectionModel(selectionModel);
}

int ListPackView::columnWidth(int column) const { return header_->sectionSize(column); }

void ListPackView::setColumnWidth(int column, int width) { header_->resizeSection(column, width); }

int ListPackView::columnViewportPosition(int column) const { return header_->sectionViewportPosition(column); }

int ListPackView::RowCount() const { return model() ? model()->rowCount(rootIndex()) : 0; }

bool ListPackView::ColumnHiddenAt(int visual) const { return header_->isSectionHidden(header_->logicalIndex(visual)); }

int ListPackView::TopRow() const {
  const int value = verticalScrollBar()->value();
  return value < 0 || value >= RowCount() ? -1 : value;
}

int ListPackView::RowAt(int y) const {
  const int rows = RowCount();
  if (rows == 0 || rowHeight_ <= 0) return -1;
  if (y < 0) y -= rowHeight_ - 1;
  const int row = verticalScrollBar()->value() + y / rowHeight_;
  return row >= rows || row < 0 ? -1 : row;
}

int ListPackView::RowTop(int row) const { return rowHeight_ * (row - verticalScrollBar()->value()); }

QModelIndex ListPackView::IndexOf(int row, int column) const {
  if (row < 0 || row >= RowCount()) return {};
  return model()->index(row, column, rootIndex());
}

QRect ListPackView::visualRect(const QModelIndex& index) const {
  if (!index.isValid() || index.model() != model() || index.parent() != rootIndex() || isIndexHidden(index)) return {};
  return QRect(columnViewportPosition(index.column()), RowTop(index.row()), columnWidth(index.column()), rowHeight_);
}

void ListPackView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  if (!index.isValid() || index.model() != model() || index.parent() != rootIndex()) return;
  executeDelayedItemsLayout();
  UpdateScrollBars();
  int row = index.row();
  QScrollBar* vertical = verticalScrollBar();
  const int top = vertical->value();
  const int bottom = top + vertical->pageStep();
  if (hint == EnsureVisible && row >= top && row < bottom) {
    // in sight already
  } else if (hint == PositionAtTop || (hint == EnsureVisible && row < top)) {
    vertical->setValue(row);
  } else {  // at the bottom or the centre: as many rows above it as fit
    const int height = viewport()->height();
    int y = hint == PositionAtCenter ? height / 2 + rowHeight_ - 1 : height;
    if (y > rowHeight_) {
      while (row >= 0) {
        y -= rowHeight_;
        if (y < 0) {
          ++row;
          break;
        }
        --row;
      }
    }
    vertical->setValue(row);
  }
  const int viewportWidth = viewport()->width();
  const int offset = header_->offset();
  const int position = header_->sectionPosition(index.column());
  const int cellWidth = header_->sectionSize(index.column());
  QScrollBar* horizontal = horizontalScrollBar();
  if (hint == PositionAtCenter) {
    horizontal->setValue(position - ((viewportWidth - cellWidth) / 2));
  } else if (position - offset < 0 || cellWidth > viewportWidth) {
    horizontal->setValue(position);
  } else if (position - offset + cellWidth > viewportWidth) {
    horizontal->setValue(position - viewportWidth + cellWidth);
  }
}

QModelIndex ListPackView::indexAt(const QPoint& point) const {
  const int row = RowAt(point.y());
  if (row < 0) return {};
  const int column = header_->logicalIndexAt(point.x());
  return column < 0 ? QModelIndex() : IndexOf(row, column);
}

// A search goes on from the current row, or from the one after it when it
// starts anew or repeats one letter, and wraps around.
void ListPackView::keyboardSearch(const QString& search) {
  if (RowCount() == 0 || !model()->columnCount(rootIndex())) return;
  executeDelayedItemsLayout();
  QModelIndex start = currentIndex().isValid() ? currentIndex() : IndexOf(0);
  bool skipRow = false;
  const bool timed = keyboardInputTime_.isValid();
  const qint64 elapsed = timed ? keyboardInputTime_.restart() : 0;
  if (!timed) keyboardInputTime_.start();
  if (search.isEmpty() || !timed || elapsed > QApplication::keyboardInputInterval()) {
    keyboardInput_ = search;
    skipRow = currentIndex().isValid();
  } else {
    keyboardInput_ += search;
  }
  bool sameKey = false;
  if (keyboardInput_.size() > 1) {
    sameKey = keyboardInput_.count(keyboardInput_.back()) == keyboardInput_.size();
    if (sameKey) skipRow = true;
  }
  if (skipRow) {
    const QModelIndex below = IndexOf(start.row() + 1, start.column());
    start = below.isValid() ? below : IndexOf(0, start.column());
  }
  if (!start.isValid()) return;
  const QString searchString = sameKey ? QString(keyboardInput_.front()) : keyboardInput_;
  const QModelIndexList match = model()->match(start, Qt::DisplayRole, searchString);
  if (match.isEmpty()) return;
  QModelIndex found = IndexOf(match.front().row());
  if (start.column() > 0) found = found.sibling(found.row(), start.column());
  if (found.isValid()) setCurrentIndex(found);
}

// The row height as the tree view takes it for rows of one height: the first
// row's, over the columns from the first in sight.
int ListPackView::RowSizeHint(int row) const {
  const QModelIndex first = IndexOf(row);
  if (!first.isValid() || !itemDelegate()) return 0;
  int start = -1;
  int count = header_->count();
  const bool emptyHeader = count == 0;
  if (count && isVisible())
    start = header_->visualIndexAt(0);
  else
    count = model()->columnCount(rootIndex());
  start = start == -1 ? 0 : start;
  const int end = count - 1;
  int height = -1;
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  option.rect.setWidth(-1);
  for (int column = start; column <= end; ++column) {
    const int logical = emptyHeader ? column : header_->logicalIndex(column);
    if (header_->isSectionHidden(logical)) continue;
    const QModelIndex index = IndexOf(row, logical);
    if (index.isValid()) height = std::max(height, itemDelegateForIndex(index)->sizeHint(option, index).height());
  }
  return height;
}

// Laying out the first row's texts is most of what a row taken off the top
// costs. Texts of printable ASCII alone are set in the font's own glyphs on
// one line, so all rows of them are as tall as one: that row is laid out once
// for the font, the style and the delegate; any other row is laid out anew.
bool ListPackView::MeasureRowHeight() {
  const bool plain = IsPlainRow(0);
  const bool known =
      plain_.height > 0 && plain_.style == style() && plain_.delegate == itemDelegate() && plain_.font == font();
  int height = 0;
  if (plain && known) {
    height = plain_.height;
  } else {
    height = std::max(RowSizeHint(0), 0);
    if (plain && CoversPrintableAscii(font())) plain_ = {height, font(), style(), itemDelegate()};
  }
  if (height == rowHeight_) return false;
  rowHeight_ = height;
  return true;
}

// Texts alone, of printable ASCII.
bool ListPackView::IsPlainRow(int row) const {
  if (row < 0 || row >= RowCount()) return false;
  for (int column = 0; column < model()->columnCount(rootIndex()); ++column) {
    const QModelIndex index = IndexOf(row, column);
    for (const int role : {Qt::DecorationRole, Qt::FontRole, Qt::SizeHintRole, Qt::CheckStateRole})
      if (index.data(role).isValid()) return false;
    for (const QChar c : index.data(Qt::DisplayRole).toString())
      if (c.unicode() < 0x20 || c.unicode() > 0x7e) return false;
  }
  return true;
}

void ListPackView::doItemsLayout() {
  MeasureRowHeight();
  QAbstractItemView::doItemsLayout();
  header_->doItemsLayout();
}

void ListPackView::reset() {
  hover_ = QPersistentModelIndex();
  QAbstractItemView::reset();
}

void ListPackView::selectAll() {
  if (!selectionModel()) return;
  executeDelayedItemsLayout();
  const int rows = RowCount();
  if (selectionMode() == SingleSelection || selectionMode() == NoSelection || rows == 0) return;
  Select(0, rows - 1, 0, model()->columnCount(rootIndex()) - 1,
         QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// The widest row among those in sight and around them, as far as the
// header's precision allows.
int ListPackView::sizeHintForColumn(int column) const {
  const int rows = RowCount();
  if (rows == 0) return -1;
  ensurePolished();
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  const int maximumProcessRows = header_->resizeContentsPrecision();
  int start = TopRow();
  int end = start < 0 || rowHeight_ <= 0 ? -1 : std::min(rows - 1, RowAt(viewport()->height()));
  if (end < 0) end = rows - 1;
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
  for (int row = start; row <= end; ++row) {
    widen(row);
    if (++processed == maximumProcessRows) break;
  }
  --end;
  if (maximumProcessRows == 0) processed = 0;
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
  const int caption = header_->isHidden() ? 0 : header_->sectionSizeHint(column);
  header_->resizeSection(column, std::max(contents, caption));
}

QPair<int, int> ListPackView::StartAndEndColumns(const QRect& rect) const {
  int start = header_->visualIndexAt(rect.left());
  int end = header_->visualIndexAt(rect.right());
  start = start == -1 ? 0 : start;
  end = end == -1 ? header_->count() - 1 : end;
  return {std::min(start, end), std::max(start, end)};
}

// The visible columns from visual `left` to `right`, and where each stands in
// its row: at the beginning, in the middle, at the end, or alone.
void ListPackView::CalcColumnPositions(int left, int right, QList<int>* columns,
                                       QList<QStyleOptionViewItem::ViewItemPosition>* positions) const {
  const int columnCount = header_->count();
  int before = -1;
  int after = -1;
  for (int visual = left - 1; visual >= 0; --visual) {
    const int logical = header_->logicalIndex(visual);
    if (!header_->isSectionHidden(logical)) {
      before = logical;
      break;
    }
  }
  for (int visual = left; visual < columnCount; ++visual) {
    const int logical = header_->logicalIndex(visual);
    if (header_->isSectionHidden(logical)) continue;
    if (visual > right) {
      after = logical;
      break;
    }
    columns->append(logical);
  }
  const int treeColumn = header_->logicalIndex(0);
  positions->resize(columns->size());
  for (int i = 0; i < columns->size(); ++i) {
    const int section = columns->at(i);
    const int next = i + 1 >= columns->size() ? after : columns->at(i + 1);
    const int previous = i - 1 < 0 ? before : columns->at(i - 1);
    QStyleOptionViewItem::ViewItemPosition position;
    if (columnCount == 1 || (next == 0 && previous == -1) || (section == 0 && next == -1))
      position = QStyleOptionViewItem::OnlyOne;
    else if (section == treeColumn || (next != 0 && previous == -1))
      position = QStyleOptionViewItem::Beginning;
    else if (next == 0 || next == -1)
      position = QStyleOptionViewItem::End;
    else
      position = QStyleOptionViewItem::Middle;
    (*positions)[i] = position;
  }
}

// Alternating row colours are not drawn: listPack has none.
void ListPackView::paintEvent(QPaintEvent* event) {
  executeDelayedItemsLayout();
  QPainter painter(viewport());
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  const QStyle::State state = option.state;
  const int rows = RowCount();
  const int top = TopRow();
  if (rows == 0 || header_->count() == 0 || !itemDelegate() || rowHeight_ <= 0 || top < 0) return;
  const int viewportWidth = viewport()->width();
  const QRegion& region = event->region();
  const bool multipleRects = region.rectCount() > 1;
  QList<int> drawn;
  for (const QRect& rect : region) {
    const QRect area = multipleRects ? QRect(0, rect.y(), viewportWidth, rect.height()) : rect;
    const QPair<int, int> columns = StartAndEndColumns(area);
    int row = top;
    int y = 0;
    for (; row < rows && y + rowHeight_ <= area.top(); ++row) y += rowHeight_;
    for (; row < rows && y <= area.bottom(); ++row, y += rowHeight_) {
      option.rect.setRect(0, y, viewportWidth, rowHeight_);
      option.state = state | (row < rows - 1 ? QStyle::State_Sibling : QStyle::State_None);
      if (multipleRects && drawn.contains(row)) continue;
      DrawRow(&painter, option, row, columns);
      if (multipleRects) drawn.append(row);
    }
  }
}

// A row as the tree view draws a row without children: the row's panel under
// each cell (the first cell's branch area is empty), then the cell; a cell is
// selected with its row, and the current cell shows the focus.
void ListPackView::DrawRow(QPainter* painter, const QStyleOptionViewItem& option, int row,
                           QPair<int, int> columns) const {
  QStyleOptionViewItem opt = option;
  const int y = option.rect.y();
  const int height = option.rect.height();
  const QModelIndex current = currentIndex();
  const QStyle::State state = opt.state;
  const bool enabled = (state & QStyle::State_Enabled) != 0;
  const bool widgetHasFocus = hasFocus();
  opt.showDecorationSelected = (selectionBehavior() & SelectRows) || option.showDecorationSelected;
  const bool hoverRow = selectionBehavior() == SelectRows && hover_.row() == row;
  const int treeColumn = header_->logicalIndex(0);
  QList<int> sections;
  QList<QStyleOptionViewItem::ViewItemPosition> positions;
  CalcColumnPositions(columns.first, columns.second, &sections, &positions);
  for (int i = 0; i < sections.size(); ++i) {
    const int section = sections.at(i);
    const int position = columnViewportPosition(section);
    const int width = header_->sectionSize(section);
    const QModelIndex index = IndexOf(row, section);
    if (!index.isValid()) continue;
    opt.state = state;
    opt.viewItemPosition = positions.at(i);
    if (selectionModel()->isSelected(index)) opt.state |= QStyle::State_Selected;
    if (widgetHasFocus && current == index) opt.state |= QStyle::State_HasFocus;
    opt.state.setFlag(QStyle::State_MouseOver, hoverRow || index == hover_);
    if (enabled) {
      QPalette::ColorGroup group = QPalette::Inactive;
      if (!(model()->flags(index) & Qt::ItemIsEnabled)) {
        opt.state &= ~QStyle::State_Enabled;
        group = QPalette::Disabled;
      } else if (opt.state & QStyle::State_Active) {
        group = QPalette::Active;
      }
      opt.palette.setCurrentColorGroup(group);
    }
    const QStyle::State cellState = opt.state;
    if (section == treeColumn) {
      // The branch area, no wider than the indentation of a top-level row.
      opt.rect = QRect(position, y, 0, height);
      const bool showDecorationSelected = opt.showDecorationSelected;
      opt.showDecorationSelected = style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, &opt, this);
      style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &opt, painter, this);
      opt.showDecorationSelected = showDecorationSelected;
    }
    opt.state &= ~QStyle::State_Selected;
    opt.rect.setRect(position, y, width, height);
    style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &opt, painter, this);
    opt.state = cellState;
    itemDelegateForIndex(index)->paint(painter, opt, index);
  }
}

bool ListPackView::viewportEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove: SetHover(indexAt(static_cast<QHoverEvent*>(event)->position().toPoint())); break;
    case QEvent::HoverLeave:
    case QEvent::Leave: SetHover({}); break;
    default: break;
  }
  return QAbstractItemView::viewportEvent(event);
}

// The row under the pointer is drawn hovered, whole.
void ListPackView::SetHover(const QModelIndex& index) {
  if (hover_ == index) return;
  for (const QModelIndex& row : {QModelIndex(hover_), index}) {
    if (!row.isValid()) continue;
    const QRect rect = visualRect(row);
    viewport()->update(QRect(0, rect.y(), viewport()->width(), rect.height()));
  }
  hover_ = index;
}

void ListPackView::ColumnResized(int column) {
  columnsToUpdate_.append(column);
  if (!columnResizeTimer_.isActive()) columnResizeTimer_.start(0, this);
}

void ListPackView::timerEvent(QTimerEvent* event) {
  if (event->timerId() == columnResizeTimer_.timerId()) {
    columnResizeTimer_.stop();
    updateGeometries();
    QRect rect;
    for (const int column : std::as_const(columnsToUpdate_)) {
      const int x = columnViewportPosition(column);
      rect |= QRect(x, 0, viewport()->width() - x, viewport()->height());
    }
    viewport()->update(rect.normalized());
    columnsToUpdate_.clear();
  }
  QAbstractItemView::timerEvent(event);
}

// A double click below the last row is no click on the list.
void ListPackView::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  if (state() != NoState || !viewport()->rect().contains(point) || RowAt(point.y()) < 0) return;
  QAbstractItemView::mouseDoubleClickEvent(event);
}

QModelIndex ListPackView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers) {
  executeDelayedItemsLayout();
  const QModelIndex current = currentIndex();
  const int rows = RowCount();
  if (!current.isValid()) {
    int column = 0;
    while (column < header_->count() && header_->isSectionHidden(header_->logicalIndex(column))) ++column;
    if (rows > 0 && column < header_->count()) return IndexOf(0, header_->logicalIndex(column));
    return {};
  }
  const int row = std::max(0, current.row());
  switch (cursorAction) {
    case MoveNext:
    case MoveDown: return IndexOf(row + 1 < rows ? row + 1 : row, current.column());
    case MovePrevious:
    case MoveUp: return IndexOf(row > 0 ? row - 1 : row, current.column());
    case MoveLeft:
    case MoveRight: {
      // A row has no children to open or close: the keys move the columns
      // in sight, or the current cell where cells are selected.
      const int step = cursorAction == MoveLeft ? -1 : 1;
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
      const int above = RowAt(RowTop(row) - viewport()->height());
      return IndexOf(above == -1 || above >= rows ? 0 : above, current.column());
    }
    case MovePageDown: {
      const int below = RowAt(RowTop(row) + viewport()->height());
      return IndexOf(below == -1 || below >= rows ? rows - 1 : below, current.column());
    }
    case MoveHome: return IndexOf(0, current.column());
    case MoveEnd: return IndexOf(rows - 1, current.column());
  }
  return current;
}

int ListPackView::horizontalOffset() const { return header_->offset(); }

int ListPackView::verticalOffset() const { return verticalScrollBar()->value() * rowHeight_; }

bool ListPackView::isIndexHidden(const QModelIndex& index) const { return header_->isSectionHidden(index.column()); }

void ListPackView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
  if (!selectionModel() || rect.isNull()) return;
  executeDelayedItemsLayout();
  const QPoint topLeft(std::min(rect.left(), rect.right()), std::min(rect.top(), rect.bottom()));
  const QPoint bottomRight(std::max(rect.left(), rect.right()), std::max(rect.top(), rect.bottom()));
  QModelIndex first = indexAt(topLeft);
  QModelIndex last = indexAt(bottomRight);
  if (!first.isValid() && !last.isValid()) {
    if (command & QItemSelectionModel::Clear) selectionModel()->clear();
    return;
  }
  const int rows = RowCount();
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
  std::sort(logical.begin(), logical.end());
  QItemSelection selection;
  for (int i = 0; i < logical.size();) {
    int j = i;
    while (j + 1 < logical.size() && logical.at(j + 1) == logical.at(j) + 1) ++j;
    if (top <= bottom)
      selection.append(QItemSelectionRange(IndexOf(top, logical.at(i)), IndexOf(bottom, logical.at(j))));
    i = j + 1;
  }
  selectionModel()->select(selection, command);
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
    if (header_->sectionsMoved()) {
      for (int column = range.left(); column <= range.right(); ++column) {
        const QRect rect(columnViewportPosition(column), top, columnWidth(column), height);
        if (viewportRect.intersects(rect)) region += rect;
      }
    } else {
      QRect combined = leftRect | rightRect;
      combined.setX(columnViewportPosition(range.left()));
      if (viewportRect.intersects(combined)) region += combined;
    }
  }
  return region;
}

void ListPackView::scrollContentsBy(int dx, int dy) {
  if (dx) header_->setOffset(horizontalScrollBar()->value());
  const int rows = RowCount();
  if (rows == 0 || rowHeight_ <= 0) return;
  const int inSight = std::min(rows, viewport()->height() / rowHeight_);
  if (std::abs(dy) > inSight) {
    verticalScrollBar()->update();
    viewport()->update();
    return;
  }
  scrollDirtyRegion(dx, dy * rowHeight_);
  viewport()->scroll(dx, dy * rowHeight_);
}

void ListPackView::updateGeometries() {
  if (geometryRecursionBlock_) return;
  geometryRecursionBlock_ = true;
  int height = 0;
  if (!header_->isHidden()) {
    height = std::max(header_->minimumHeight(), header_->sizeHint().height());
    height = std::min(height, header_->maximumHeight());
  }
  setViewportMargins(0, height, 0, 0);
  const QRect viewportGeometry = viewport()->geometry();
  header_->setGeometry(viewportGeometry.left(), viewportGeometry.top() - height, viewportGeometry.width(), height);
  QMetaObject::invokeMethod(header_, "updateGeometries");
  UpdateScrollBars();
  geometryRecursionBlock_ = false;
  QAbstractItemView::updateGeometries();
}

// Up and down by the row, a page being the rows that fit whole; sideways by
// the pixel over the columns' length.
void ListPackView::UpdateScrollBars() {
  QSize viewportSize = viewport()->size();
  if (!viewportSize.isValid()) viewportSize = QSize(0, 0);
  const int rows = RowCount();
  int rowsInViewport = rowHeight_ <= 0 ? rows : viewportSize.height() / rowHeight_;
  if (rows > 0) rowsInViewport = std::max(1, rowsInViewport);
  QScrollBar* vertical = verticalScrollBar();
  vertical->setRange(0, rows - rowsInViewport);
  vertical->setPageStep(rowsInViewport);
  vertical->setSingleStep(1);

  const int columnCount = header_->count();
  int columnsInViewport = 0;
  for (int width = 0, column = columnCount - 1; column >= 0; --column) {
    width += header_->sectionSize(header_->logicalIndex(column));
    if (width > viewportSize.width()) break;
    ++columnsInViewport;
  }
  if (columnCount > 0) columnsInViewport = std::max(1, columnsInViewport);
  const int length = header_->length();
  const QSize maximum = maximumViewportSize();
  if (maximum.width() >= length && vertical->maximum() <= 0) viewportSize = maximum;
  QScrollBar* horizontal = horizontalScrollBar();
  horizontal->setPageStep(viewportSize.width());
  horizontal->setRange(0, std::max(length - viewportSize.width(), 0));
  horizontal->setSingleStep(std::max(viewportSize.width() / (columnsInViewport + 1), 2));
}

QSize ListPackView::viewportSizeHint() const {
  const int rows = RowCount();
  if (rows == 0 || rowHeight_ <= 0) return QAbstractItemView::viewportSizeHint();
  return QSize(header_->length(), rows * rowHeight_ + (header_->isHidden() ? 0 : header_->height()));
}

void ListPackView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
  if (topLeft.isValid() && topLeft.row() == 0 && MeasureRowHeight()) {
    UpdateScrollBars();
    viewport()->update();
  }
  QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
}

void ListPackView::rowsInserted(const QModelIndex& parent, int start, int end) {
  QAbstractItemView::rowsInserted(parent, start, end);
  if (parent != rootIndex()) return;
  const bool taller = start == 0 && MeasureRowHeight();
  UpdateScrollBars();
  UpdateRowsFrom(taller ? 0 : start);
}

// The rows in sight from the first removed one on move up, as they are
// drawn: their pixels are moved, and only the rows that come into sight at
// the bottom are drawn. Pending repaints inside move along with them.
void ListPackView::RowsRemoved(const QModelIndex& parent, int first, int last) {
  if (parent != rootIndex()) return;
  const int top = verticalScrollBar()->value();
  const bool resized = first == 0 && MeasureRowHeight();
  UpdateScrollBars();
  if (resized || verticalScrollBar()->value() != top) {
    viewport()->update();
    return;
  }
  const int y = std::max(0, RowTop(first));
  const int height = viewport()->height() - y;
  if (height <= 0) return;
  const QRect moving(0, y, viewport()->width(), height);
  const int shift = (last - first + 1) * rowHeight_;
  if (shift >= height)
    viewport()->update(moving);
  else
    viewport()->scroll(0, -shift, moving);
}

void ListPackView::UpdateRowsFrom(int row) {
  const int top = std::max(0, RowTop(row));
  if (top < viewport()->height()) viewport()->update(QRect(0, top, viewport()->width(), viewport()->height() - top));
}

}  // namespace vkz::ui
