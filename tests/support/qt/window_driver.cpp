/*
 * Drives the program's global windows, formMain, targetDirectory and the others, through QTest
 * mouse and key events, and reads listPack through its ListPackModel. Clicks on rows and nodes
 * first scroll their target into view and aim at its centre. The start and reset helpers end by
 * waiting up to five seconds for the main window to become active, and return whether it did.
 */
#include "support/qt/window_driver.h"

#include <QApplication>
#include <QTest>
#include <QTreeWidget>

#include "ui/browser/t_shell_list_view.h"
#include "ui/browser/t_shell_tree_view.h"
#include "ui/widgets/list_pack_model.h"
#include "ui/widgets/list_pack_view.h"
#include "ui/windows/bantuan.h"
#include "ui/windows/main_window.h"
#include "ui/windows/target_directory.h"
#include "ui/windows/tentang_vorkel.h"
#include "ui/windows/windows.h"

namespace vkz::test {

using namespace vkz::ui;

bool BecomesActive(QWidget* window) {
  // qWaitFor keeps processing events while it waits, so pending activation events are delivered.
  return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 5000);
}

bool StartProgramWindows() {
  CreateWindows();
  ShowMainWindow();
  return BecomesActive(formMain);
}

bool ResetProgramWindows() {
  Tentang->hide();
  targetDirectory->hide();
  formPedoman->hide();
  // The list is emptied first, then the total is recomputed from the now empty list.
  ClearList();
  formMain->updateTotalSize();
  formMain->setEnabled(true);
  ShowWindow(formMain);
  return BecomesActive(formMain);
}

int TopLevelCount(const char* className) {
  int count = 0;
  // inherits matches by meta-object class name, so subclasses count too.
  for (QWidget* widget : QApplication::topLevelWidgets()) count += widget->inherits(className) ? 1 : 0;
  return count;
}

void PressInMainWindow(int key, Qt::KeyboardModifiers modifiers) {
  QWidget* focus = QApplication::focusWidget();
  // Keys go to the focused widget only while it lies in the main window; otherwise they go to the
  // window itself.
  if (!focus || focus->window() != formMain) focus = formMain;
  QTest::keyClick(focus, Qt::Key(key), modifiers);
}

int RowOf(vkz::browser::TShellListView* list, const QString& name) {
  for (int row = 0; row < list->itemCount(); ++row) {
    // The first row of that name wins.
    if (list->item(row)->inFolderName() == name) return row;
  }
  return -1;
}

namespace {

QPoint RowCentre(vkz::browser::TShellListView* list, int row) {
  const QModelIndex index = list->model()->index(row, 0);
  // Scrolled first, since a row out of view has a rectangle outside the viewport.
  list->scrollTo(index);
  return list->visualRect(index).center();
}

}  // namespace

void ClickRow(vkz::browser::TShellListView* list, int row, Qt::KeyboardModifiers modifiers) {
  QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, RowCentre(list, row));
}

void DoubleClickRow(vkz::browser::TShellListView* list, int row) {
  const QPoint at = RowCentre(list, row);
  // A plain click comes before the double click, as the first press of a real double click does.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

void SelectRows(vkz::browser::TShellListView* list, const QStringList& names) {
  for (qsizetype i = 0; i < names.size(); ++i) {
    // The first click replaces any selection, and each later Ctrl+click adds one row.
    ClickRow(list, RowOf(list, names[i]), i == 0 ? Qt::NoModifier : Qt::ControlModifier);
  }
}

QTreeWidgetItem* ClickNodePath(vkz::browser::TShellTreeView* tree, const QStringList& names) {
  QTreeWidgetItem* node = tree->topLevelItem(0);
  for (const QString& name : names) {
    // Each node is expanded before its children are searched, as a user opens it; names match
    // column 0 text, first match.
    tree->expandItem(node);
    QTreeWidgetItem* next = nullptr;
    for (int i = 0; i < node->childCount() && !next; ++i) {
      if (node->child(i)->text(0) == name) next = node->child(i);
    }
    // A name not found ends the walk with nullptr, and nothing is clicked.
    if (!next) return nullptr;
    node = next;
  }
  tree->scrollToItem(node);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
  return node;
}

namespace {

// listPack's model is taken to be a ListPackModel.
ListPackModel& ListedRows() { return *static_cast<ListPackModel*>(formMain->listPack->model()); }

}  // namespace

QStringList ListedNames() {
  QStringList names;
  for (int i = 0; i < ListedCount(); ++i) names << ListedText(i, 0);
  return names;
}

void AddListEntry(const QString& name, const QString& sizeText, const QString& path) {
  // One row of five fields: name, size text and path, then name and path again.
  ListedRows().Append({{name, sizeText, path, name, path}});
}

int ListedCount() { return ListedRows().rowCount(); }

QString ListedText(int row, int column) { return ListedRows().index(row, column).data().toString(); }

void SelectListedRow(int row) {
  // Select adds to the selection instead of replacing it, and Rows takes the whole row.
  formMain->listPack->selectionModel()->select(ListedRows().index(row, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

bool ListedRowSelected(int row) { return formMain->listPack->selectionModel()->isSelected(ListedRows().index(row, 0)); }

void ClearList() { ListedRows().Clear(); }

}  // namespace vkz::test
