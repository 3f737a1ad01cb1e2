#pragma once
// Rows as tall as the folder list's, whose small icons make them roomy: a
// list of text alone would otherwise get rows exactly its font's height,
// with the text pressed against the selection's edges.
#include <QStyledItemDelegate>

namespace vkz::ui {

class TextRowHeight : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace vkz::ui
