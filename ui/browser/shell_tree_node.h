#pragma once
// A node of the folder tree; it owns the item of the folder it shows.
#include "ui/browser/t_shell_folder.h"

#include <QTreeWidgetItem>
#include <memory>

namespace vkz::browser {

class ShellTreeNode : public QTreeWidgetItem {
 public:
  explicit ShellTreeNode(std::shared_ptr<TShellFolder> folder) : folder_(std::move(folder)) {}

  const std::shared_ptr<TShellFolder>& folder() const { return folder_; }
  bool isPopulated() const { return populated_; }
  void setPopulated() { populated_ = true; }

 private:
  std::shared_ptr<TShellFolder> folder_;
  bool populated_ = false;
};

}  // namespace vkz::browser
