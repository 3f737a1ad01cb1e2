#include "ui/browser/column_width.h"

#include <QAbstractItemView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <algorithm>

#include "platform/shell/size_text.h"

namespace vkz::browser {
namespace {

constexpr qint64 kLargestRunBytes = qint64(1) << 30;

// The room a row's cell takes to show `text` whole, margins included, as the
// view's style draws it.
int CellWidth(const QAbstractItemView& view, const QString& text) {
  QStyleOptionViewItem option;
  option.initFrom(&view);
  option.font = view.font();
  option.fontMetrics = view.fontMetrics();
  option.features = QStyleOptionViewItem::HasDisplay;
  option.text = text;
  option.displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
  return view.style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &view).width();
}

}  // namespace

int ColumnWidth(const shell::ColumnHeading& heading, const QAbstractItemView& view) {
  const int designed = heading.widthChars * view.fontMetrics().horizontalAdvance(QLatin1Char('X'));
  if (heading.text != QLatin1String("Size")) return designed;
  return std::max(designed, CellWidth(view, shell::SizeText(kLargestRunBytes)));
}

}  // namespace vkz::browser
