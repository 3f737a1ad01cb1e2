#pragma once
// The folder browser's three views of the main window, built in one place so
// that the window does not depend on how they are made.
class QWidget;

namespace vkz::browser {
class TShellComboBox;
class TShellListView;
class TShellTreeView;
}  // namespace vkz::browser

namespace vkz::ui {

struct BrowserViews {
  browser::TShellComboBox* comboBox = nullptr;  // ShellComboBox1: the shown folder and its ancestors
  browser::TShellTreeView* treeView = nullptr;  // ShellTreeView1: the folder tree
  browser::TShellListView* listView = nullptr;  // ShellListView1: the shown folder's contents, details view
};

// Builds the views as children of `parent`, named, placed and sized as the
// main window lays them out, and linked to each other so that they always
// show the same folder.
BrowserViews CreateBrowserViews(QWidget* parent);

}  // namespace vkz::ui
