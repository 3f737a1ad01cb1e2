#pragma once
// Drives the program's windows as a user does: clicks on rows and nodes, keys,
// and answers to the modal dialogs in the order they come.
#include <QString>
#include <QStringList>
#include <Qt>

#include "support/qt/dialog_script.h"

class QTreeWidgetItem;

namespace vkz::browser {
class TShellListView;
class TShellTreeView;
}  // namespace vkz::browser

namespace vkz::test {

// The offscreen platform activates windows asynchronously, and a secondary
// window counts as active while its main window has the focus: waits until
// the application itself has made `window` its active one.
bool BecomesActive(QWidget* window);
// The program's windows made and the main window shown, as at start-up; true
// once the main window is active.
bool StartProgramWindows();
// What one test leaves for the next: the secondary windows hidden, listPack
// empty, the main window enabled and active again (true once it is).
bool ResetProgramWindows();
// How many top-level widgets of that class there are.
int TopLevelCount(const char* className);

// Keys as the user presses them in the main window, wherever its focus is.
void PressInMainWindow(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// The list's row showing the item of that name, or -1.
int RowOf(vkz::browser::TShellListView* list, const QString& name);
void ClickRow(vkz::browser::TShellListView* list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void DoubleClickRow(vkz::browser::TShellListView* list, int row);
// Selects the named rows the way a user does: a click, then Ctrl+clicks.
void SelectRows(vkz::browser::TShellListView* list, const QStringList& names);

// Opens the tree node by node along the shown names and clicks the last one.
QTreeWidgetItem* ClickNodePath(vkz::browser::TShellTreeView* tree, const QStringList& names);

// The names of listPack's entries, from the top.
QStringList ListedNames();
void AddListEntry(const QString& name, const QString& sizeText, const QString& path);
// listPack's rows: how many, a cell's text, and each row's selection.
int ListedCount();
QString ListedText(int row, int column);
void SelectListedRow(int row);
bool ListedRowSelected(int row);
void ClearList();

}  // namespace vkz::test
