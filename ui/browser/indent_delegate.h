#pragma once
// Draws an entry of the combo's drop-down list moved right by its indent.
#include <QStyledItemDelegate>

namespace vkz::browser {

inline constexpr int kIndentRole = Qt::UserRole + 1;
inline constexpr int kIndentStep = 10;  // pixels per level

class IndentDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->rect.adjust(index.data(kIndentRole).toInt() * kIndentStep, 0, 0, 0);
  }
};

}  // namespace vkz::browser
