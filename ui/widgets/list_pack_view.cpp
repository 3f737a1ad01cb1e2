#include "ui/widgets/list_pack_view.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimerEvent>
#include <algorithm>

#include "ui/widgets/list_pack_accessible.h"
#include "ui/widgets/list_pack_model.h"
#include "ui/widgets/steady_scroll_bar.h"

namespace vkz::ui {
namespace {

bool IsPrintableAscii(QChar c) { return c.unicode() >= 0x20 && c.unicode() <= 0x7e; }

bool IsPrintableAscii(const QString& text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return IsPrintableAscii(c); });
}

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
  InstallListPackAccessibility();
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
  listPackRows_ = qobject_cast<const ListPackModel*>(model);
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

// Texts alone, of printable ASCII. The list's own rows are texts alone and
// are read directly: the run asks of every new first row.
bool ListPackView::IsPlainRow(int row) const {
  if (row < 0 || row >= RowCount()) return false;
  if (listPackRows_ && rootIndex() == QModelIndex()) {
    const ListPackRow& texts = listPackRows_->Row(row);
    return IsPrintableAscii(texts.name) && IsPrintableAscii(texts.sizeText) && IsPrintableAscii(texts.path);
  }
  for (int column = 0; column < model()->columnCount(rootIndex()); ++column) {
    const QModelIndex index = IndexOf(row, column);
    for (const int role : {Qt::DecorationRole, Qt::FontRole, Qt::SizeHintRole, Qt::CheckStateRole})
      if (index.data(role).isValid()) return false;
    for (const QChar c : index.data(Qt::DisplayRole).toString())
      if (!IsPrintableAscii(c)) return false;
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

int ListPackView::horizontalOffset() const { return header_->offset(); }

int ListPackView::verticalOffset() const { return verticalScrollBar()->value() * rowHeight_; }

bool ListPackView::isIndexHidden(const QModelIndex& index) const { return header_->isSectionHidden(index.column()); }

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

// The rows that fit whole, at least one while there are any.
int ListPackView::RowsInViewport() const {
  const int rows = RowCount();
  const int height = viewport()->size().isValid() ? viewport()->height() : 0;
  const int inViewport = rowHeight_ <= 0 ? rows : height / rowHeight_;
  return rows > 0 ? std::max(1, inViewport) : inViewport;
}

// Up and down by the row, a page being the rows that fit whole; sideways by
// the pixel over the columns' length.
void ListPackView::UpdateScrollBars() {
  QSize viewportSize = viewport()->size();
  if (!viewportSize.isValid()) viewportSize = QSize(0, 0);
  const int rows = RowCount();
  const int rowsInViewport = RowsInViewport();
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
  const int maximum = RowCount() - RowsInViewport();
  QScrollBar* vertical = verticalScrollBar();
  if (!resized && maximum > 0 && maximum < vertical->maximum() && vertical->value() <= maximum) {
    // Rows of the same height taken off a list that still scrolls, its top
    // row staying: only the vertical bar's range changes. Worked out whole,
    // the horizontal bar's would be too, at every file a run takes off. And
    // the bar stays needed, so the scroll area's check of whether to show it
    // has nothing to do: it is posted at every change of range and run when
    // the event loop comes back, thousands of them after a run.
    const QSignalBlocker unannounced(vertical);
    vertical->setMaximum(maximum);
  } else {
    UpdateScrollBars();
  }
  if (resized || verticalScrollBar()->value() != top) {
    viewport()->update();
    return;
  }
  const int y = std::max(0, RowTop(first));
  const int height = viewport()->height() - y;
  if (height <= 0) return;
  const QRect moving(0, y, viewport()->width(), height);
  const int shift = (last - first + 1) * rowHeight_;
  // One move of the drawn pixels a paint: a run that takes many rows off
  // between two paints would otherwise copy the whole list once a row, far
  // more than drawing its few visible rows once when it paints.
  if (shift >= height || scrolledSincePaint_) {
    viewport()->update(moving);
  } else {
    viewport()->scroll(0, -shift, moving);
    scrolledSincePaint_ = true;
  }
}

void ListPackView::UpdateRowsFrom(int row) {
  const int top = std::max(0, RowTop(row));
  if (top < viewport()->height()) viewport()->update(QRect(0, top, viewport()->width(), viewport()->height() - top));
}

}  // namespace vkz::ui
