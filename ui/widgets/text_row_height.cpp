#include "ui/widgets/text_row_height.h"

#include <QApplication>
#include <QStyle>
#include <algorithm>

namespace vkz::ui {
namespace {

// Room above and below the text, as much as a small icon's row leaves it.
constexpr int kTextPadding = 2;

}  // namespace

QSize TextRowHeight::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
  const int iconRow = style->pixelMetric(QStyle::PM_SmallIconSize, &option, option.widget) + kTextPadding;
  const int textRow = option.fontMetrics.height() + 2 * kTextPadding;
  size.setHeight(std::max({size.height(), iconRow, textRow}));
  return size;
}

}  // namespace vkz::ui
