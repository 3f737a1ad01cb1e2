// listPack's view: drawing the rows, cell by cell, as the tree view draws
// rows without children.
#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "ui/widgets/list_pack_view.h"

namespace vkz::ui {

QPair<int, int> ListPackView::StartAndEndColumns(const QRect& rect) const {
  // The visual columns under the rectangle's left and right edges; an edge beyond the sections
  // (-1) takes the first or the last column.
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
  // The nearest visible columns outside the range on each side, -1 when none, so a cell's position
  // also depends on neighbours not drawn here.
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
    // The first visible column past `right` is kept as the neighbour and ends the list.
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
    // With visible columns 0, 1 and 2 in order, all in range: 0 is the column at visual 0, so
    // Beginning; 1 has neighbours 0 and 2, so Middle; 2 has none after it (-1), so End.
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
  // Cleared first: this paint covers whatever a scroll moved.
  scrolledSincePaint_ = false;
  executeDelayedItemsLayout();
  QPainter painter(viewport());
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  // Each row starts from the view's own state and adds its sibling flag to it.
  const QStyle::State state = option.state;
  const int rows = RowCount();
  const int top = TopRow();
  // Nothing is drawn in an empty list, without columns or a delegate, before a row height is
  // measured, or with no top row.
  if (rows == 0 || header_->count() == 0 || !itemDelegate() || rowHeight_ <= 0 || top < 0) return;
  const int viewportWidth = viewport()->width();
  const QRegion& region = event->region();
  const bool multipleRects = region.rectCount() > 1;
  QList<int> drawn;
  for (const QRect& rect : region) {
    // With several rectangles each becomes a full-width band drawn in whole rows, and the drawn
    // list keeps a row shared by two bands from being drawn twice.
    const QRect area = multipleRects ? QRect(0, rect.y(), viewportWidth, rect.height()) : rect;
    const QPair<int, int> columns = StartAndEndColumns(area);
    int row = top;
    int y = 0;
    // Rows wholly above the area are stepped over by arithmetic: with 20 px rows and area.top 45,
    // the rows at y 0 and 20 end at or above it, and the row at y 40 is the first drawn.
    for (; row < rows && y + rowHeight_ <= area.top(); ++row) y += rowHeight_;
    for (; row < rows && y <= area.bottom(); ++row, y += rowHeight_) {
      option.rect.setRect(0, y, viewportWidth, rowHeight_);
      // State_Sibling on every row but the last.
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
  // In row selection the selection covers the decoration too.
  opt.showDecorationSelected = (selectionBehavior() & SelectRows) || option.showDecorationSelected;
  // In row selection the pointer's row shows hovered in every cell; otherwise only the cell under
  // it does.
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
    // In an enabled view the palette group is Disabled for a disabled item, which also loses
    // State_Enabled, Active in an active window, and Inactive otherwise.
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
    // Kept, since the panels below are drawn without State_Selected and the delegate gets the full
    // state back.
    const QStyle::State cellState = opt.state;
    if (section == treeColumn) {
      // The branch area, no wider than the indentation of a top-level row.
      opt.rect = QRect(position, y, 0, height);
      const bool showDecorationSelected = opt.showDecorationSelected;
      // The branch area follows the style's own hint on showing the selection; the row's setting
      // is restored for the cell.
      opt.showDecorationSelected = style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, &opt, this);
      style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &opt, painter, this);
      opt.showDecorationSelected = showDecorationSelected;
    }
    // The panel under the cell is drawn unselected, so only the delegate paints the selected look.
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
    // The cell under the pointer becomes the hovered one, and leaving the viewport clears it; the
    // base class still handles every event.
    case QEvent::HoverMove: SetHover(indexAt(static_cast<QHoverEvent*>(event)->position().toPoint())); break;
    case QEvent::HoverLeave:
    case QEvent::Leave: SetHover({}); break;
    default: break;
  }
  return QAbstractItemView::viewportEvent(event);
}

// The row under the pointer is drawn hovered, whole.
void ListPackView::SetHover(const QModelIndex& index) {
  // The same cell again: nothing to repaint.
  if (hover_ == index) return;
  // The old and the new row are each repainted across the viewport's width, as a hovered row may
  // be marked whole; an invalid one is skipped.
  for (const QModelIndex& row : {QModelIndex(hover_), index}) {
    if (!row.isValid()) continue;
    const QRect rect = visualRect(row);
    viewport()->update(QRect(0, rect.y(), viewport()->width(), rect.height()));
  }
  // Set only after the repaint requests, which needed the old row.
  hover_ = index;
}

}  // namespace vkz::ui
