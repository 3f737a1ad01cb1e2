#pragma once
// Drives the program's windows as a user does: clicks on rows and nodes, keys,
// and answers to the modal dialogs in the order they come.
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

#include "ui/modal_dialogs.h"

class QTreeWidgetItem;

namespace vkz::browser {
class TShellListView;
class TShellTreeView;
}  // namespace vkz::browser

struct SeenBox {
  QMessageBox::Icon icon;
  QString title;
  QString text;
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton defaultButton;
};

// Answers each modal dialog with the next scripted answer; a dialog beyond
// the script is refused and counted as unexpected.
class DialogScript {
 public:
  using Answer = std::function<int(QDialog&)>;

  DialogScript();
  ~DialogScript();
  DialogScript(const DialogScript&) = delete;
  DialogScript& operator=(const DialogScript&) = delete;

  // A message box answered with `button`; `look` runs while it is shown.
  DialogScript& press(QMessageBox::StandardButton button, std::function<void()> look = {});
  // The save dialog answered with a typed name (folder and name).
  DialogScript& saveAs(const QString& path);
  // The save dialog cancelled.
  DialogScript& cancel();

  std::vector<SeenBox> boxes;
  int saveDialogs = 0;
  int unexpected = 0;
  bool done() const { return answers_.empty(); }

 private:
  int answer(QDialog& dialog);

  std::deque<Answer> answers_;
  vkz::ui::DialogRunner previous_;
};

// Waits until the application has made `window` its active window.
bool BecomesActive(QWidget* window);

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
