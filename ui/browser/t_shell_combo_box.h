#pragma once
// The folder combo: the Desktop, its folders, the drives under "Computer",
// and the chain of folders down to the one shown, each entry indented by its
// depth below the Desktop.
#include "ui/browser/shell_view_base.h"
#include "ui/browser/t_shell_folder.h"

#include <QComboBox>
#include <memory>
#include <vector>

namespace vkz::browser {

class TShellComboBox : public QComboBox, public ShellViewBase {
  Q_OBJECT

 public:
  explicit TShellComboBox(QWidget* parent = nullptr);

  TShellTreeView* shellTreeView() const { return links_.tree; }
  void setShellTreeView(TShellTreeView* tree);
  TShellListView* shellListView() const { return links_.list; }
  void setShellListView(TShellListView* list);

  int entryCount() const { return int(entries_.size()); }
  const std::shared_ptr<TShellFolder>& entryFolder(int index) const { return entries_[size_t(index)].folder; }
  int entryIndent(int index) const { return entries_[size_t(index)].indent; }
  // The folder of the chosen entry.
  std::shared_ptr<TShellFolder> selectedShellItem() const;

  // A request to show a folder: the entries are rebuilt around it.
  void showFolder(const shell::ItemIdList& absoluteId);
  // What choosing an entry does: the tree and then the list show its folder.
  void chooseEntry(int index);

 private:
  struct Entry {
    std::shared_ptr<TShellFolder> folder;
    int indent = 0;
  };

  void buildEntries();
  void rebuildAround(const shell::ItemIdList& absoluteId);
  void fillItems(int chosen);

  std::vector<Entry> entries_;
  shell::ItemIdList shownId_;
  bool updating_ = false;
};

}  // namespace vkz::browser
