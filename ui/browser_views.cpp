#include "ui/browser_views.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QRect>
#include <QTreeView>

namespace vkz::ui {
namespace {

// Until the browser library is linked, plain views of the same kind stand in
// for the folder combo, tree and list: they show nothing and do nothing.
// Replacing these three constructions with the browser's classes (and linking
// them to each other) is all the window needs.
QWidget* PlaceholderCombo(QWidget* parent) {
  auto* combo = new QComboBox(parent);
  combo->setMaxVisibleItems(8);
  return combo;
}

QWidget* PlaceholderTree(QWidget* parent) {
  auto* tree = new QTreeView(parent);
  tree->setHeaderHidden(true);
  tree->setIndentation(19);
  tree->setRootIsDecorated(false);
  return tree;
}

QWidget* PlaceholderList(QWidget* parent) {
  auto* list = new QTreeView(parent);
  list->setRootIsDecorated(false);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  return list;
}

void Place(QWidget* view, const char* name, QRect geometry) {
  view->setObjectName(QString::fromLatin1(name));
  view->setGeometry(geometry);
}

}  // namespace

BrowserViews CreateBrowserViews(QWidget* parent) {
  BrowserViews views{PlaceholderCombo(parent), PlaceholderTree(parent), PlaceholderList(parent)};
  Place(views.comboBox, "ShellComboBox1", QRect(8, 104, 221, 22));
  Place(views.treeView, "ShellTreeView1", QRect(8, 130, 221, 221));
  Place(views.listView, "ShellListView1", QRect(232, 104, 449, 249));
  return views;
}

}  // namespace vkz::ui
