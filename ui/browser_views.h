#pragma once
// The folder browser's three views of the main window, built in one place so
// that the window does not depend on how they are made.
class QWidget;

namespace vkz::ui {

struct BrowserViews {
  QWidget* comboBox = nullptr;  // ShellComboBox1: the shown folder and its ancestors
  QWidget* treeView = nullptr;  // ShellTreeView1: the folder tree
  QWidget* listView = nullptr;  // ShellListView1: the shown folder's contents, details view
};

// Builds the views as children of `parent`, named, placed and sized as the
// main window lays them out, and linked to each other.
BrowserViews CreateBrowserViews(QWidget* parent);

}  // namespace vkz::ui
