#pragma once
// The in-place rename of a view's items. The rename waits until the editor
// is closed, so that a refused name leaves the view as it was while the error
// is shown, and it goes to the item by its identity (`Key`), wherever the
// item is by then: the view may list or rebuild its items during the edit.
// A change of the folder noticed during an edit waits for the edit to end:
// it neither commits half a name nor throws the editor away.
#include <QAbstractItemDelegate>
#include <QLineEdit>
#include <QString>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace vkz::browser {

template <class Key>
class InPlaceRename {
 public:
  // The view's edit has begun on the item `key`.
  void started(Key key) { editing_ = std::move(key); }

  // Keeps the name in `editor` for the rename; false when the editor is not
  // a name edit of this view's, and the view commits it its own way.
  bool keep(QWidget* editor) {
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line || !editing_) return false;
    pending_ = Pending{*editing_, line->text()};
    return true;
  }

  // The folder changed during the edit: `changed` runs when it ends.
  void deferChange() { changeAfterEdit_ = true; }

  // After the editor has closed: the rename kept, then the change that
  // waited; a refused rename is thrown after both.
  void closed(const std::function<void(const Key&, const QString&)>& rename, const std::function<void()>& changed) {
    editing_.reset();
    std::exception_ptr refused;
    if (const auto pending = std::exchange(pending_, std::nullopt)) {
      try {
        rename(pending->key, pending->name);
      } catch (...) {
        refused = std::current_exception();
      }
    }
    if (std::exchange(changeAfterEdit_, false)) changed();
    if (refused) std::rethrow_exception(refused);
  }

 private:
  struct Pending {
    Key key;
    QString name;
  };
  std::optional<Key> editing_;
  std::optional<Pending> pending_;
  bool changeAfterEdit_ = false;
};

// Ends an edit in progress as Enter would, before the view lists or rebuilds
// what is being edited. The view makes this a friend.
template <class View>
void FinishEdit(View& view) {
  if (view.state() != View::EditingState) return;
  if (QWidget* editor = view.delegate_->openEditor()) {
    view.commitData(editor);
    view.closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

}  // namespace vkz::browser
