#pragma once
// The delegate the views edit names with. It remembers the editor it made,
// so that a view can end an edit itself before it lists or rebuilds what is
// being edited.
#include <QPointer>
#include <QStyledItemDelegate>

namespace vkz::browser {

class NameEditDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    editor_ = editor;
    return editor;
  }
  // The editor of the edit in progress, or none.
  QWidget* openEditor() const { return editor_; }

 private:
  mutable QPointer<QWidget> editor_;
};

}  // namespace vkz::browser
