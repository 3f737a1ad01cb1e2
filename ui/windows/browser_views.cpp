#include "ui/windows/browser_views.h"

#include <QRect>

#include "ui/browser/object_types.h"
#include "ui/browser/t_shell_combo_box.h"
#include "ui/browser/t_shell_list_view.h"
#include "ui/browser/t_shell_tree_view.h"

namespace vkz::ui {
namespace {

void Place(QWidget* view, const char* name, QRect geometry) {
  view->setObjectName(QString::fromLatin1(name));
  view->setGeometry(geometry);
}

browser::TShellComboBox* Combo(QWidget* parent) {
  auto* combo = new browser::TShellComboBox(parent);
  combo->setMaxVisibleItems(8);
  Place(combo, "ShellComboBox1", QRect(8, 104, 221, 22));
  return combo;
}

// Folders only; it does not watch its folder, the list has F5 and "Segarkan".
browser::TShellTreeView* Tree(QWidget* parent) {
  auto* tree = new browser::TShellTreeView(parent);
  tree->setObjectTypes(browser::otFolders);
  tree->setAutoRefresh(false);
  tree->setChangeDelay(50);
  tree->setIndentation(19);
  tree->setRightClickSelect(true);
  tree->setShowRoot(false);
  Place(tree, "ShellTreeView1", QRect(8, 130, 221, 221));
  return tree;
}

// Folders and files, sorted, names editable in place, the selection kept
// visible without the focus, several rows selectable.
browser::TShellListView* List(QWidget* parent) {
  auto* list = new browser::TShellListView(parent);
  list->setObjectTypes(browser::otFolders | browser::otNonFolders);
  list->setSorted(true);
  list->setReadOnly(false);
  list->setHideSelection(false);
  list->setMultiSelect(true);
  Place(list, "ShellListView1", QRect(232, 104, 449, 249));
  return list;
}

}  // namespace

BrowserViews CreateBrowserViews(QWidget* parent) {
  BrowserViews views{Combo(parent), Tree(parent), List(parent)};
  views.comboBox->setShellTreeView(views.treeView);
  views.comboBox->setShellListView(views.listView);
  views.treeView->setShellListView(views.listView);
  return views;
}

}  // namespace vkz::ui
