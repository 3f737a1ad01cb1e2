/*
 * Drives the program's windows from tests the way a user would. For its lifetime, DialogScript
 * replaces the dialog runner and answers each modal dialog from a queue of scripted answers,
 * restoring the old runner when destroyed. While it answers, it records each message box it sees
 * and counts save dialogs and dialogs it did not expect. The free functions click list rows and
 * tree nodes at their on-screen centres, send keys to the main window, and read or add listPack
 * entries.
 */
#include "window_driver.h"

#include <QApplication>
#include <QFileDialog>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "ui/browser/t_shell_list_view.h"
#include "ui/browser/t_shell_tree_view.h"
#include "ui/main_window.h"
#include "ui/save_dialog.h"
#include "ui/windows.h"

using namespace vkz::ui;

DialogScript::DialogScript() {
  // The previous runner is kept so the destructor can put it back. The lambda captures this, which
  // is one reason copying is deleted.
  previous_ = ReplaceDialogRunner([this](QDialog& dialog) { return answer(dialog); });
}

DialogScript::~DialogScript() { ReplaceDialogRunner(previous_); }

DialogScript& DialogScript::press(QMessageBox::StandardButton button, std::function<void()> look) {
  answers_.push_back([this, button, look](QDialog& dialog) {
    auto* box = qobject_cast<QMessageBox*>(&dialog);
    // A dialog of the wrong kind is counted as unexpected and refused with Rejected.
    if (!box) return ++unexpected, int(QDialog::Rejected);
    const QAbstractButton* byDefault = box->defaultButton();
    boxes.push_back({box->icon(), box->windowTitle(), box->text(), box->standardButtons(),
                     byDefault ? box->standardButton(const_cast<QAbstractButton*>(byDefault)) : QMessageBox::NoButton});
    if (look) look();
    // The box is never shown: the pressed button's value becomes the dialog's result.
    return int(button);
  });
  return *this;
}

DialogScript& DialogScript::saveAs(const QString& path) {
  answers_.push_back([this, path](QDialog& dialog) {
    auto* save = qobject_cast<TSaveDialog*>(&dialog);
    if (!save) return ++unexpected, int(QDialog::Rejected);
    ++saveDialogs;
    save->selectFile(path);
    save->accept();
    return save->result();
  });
  return *this;
}

DialogScript& DialogScript::cancel() {
  answers_.push_back([this](QDialog& dialog) {
    if (!qobject_cast<TSaveDialog*>(&dialog)) return ++unexpected, int(QDialog::Rejected);
    ++saveDialogs;
    dialog.reject();
    return dialog.result();
  });
  return *this;
}

int DialogScript::answer(QDialog& dialog) {
  if (answers_.empty()) {
    ++unexpected;
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
      // A message box beyond the script is still recorded, with NoButton as its default, so tests
      // can check what was asked.
      boxes.push_back({box->icon(), box->windowTitle(), box->text(), box->standardButtons(), QMessageBox::NoButton});
    }
    return QDialog::Rejected;
  }
  // Answers are used from the front, in the order the dialogs arrive.
  const Answer next = answers_.front();
  answers_.pop_front();
  return next(dialog);
}

bool BecomesActive(QWidget* window) {
  return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 5000);
}

void PressInMainWindow(int key, Qt::KeyboardModifiers modifiers) {
  QWidget* focus = QApplication::focusWidget();
  // With no focus, or focus in another window, the key goes to the main window itself.
  if (!focus || focus->window() != formMain) focus = formMain;
  QTest::keyClick(focus, Qt::Key(key), modifiers);
}

int RowOf(vkz::browser::TShellListView* list, const QString& name) {
  for (int row = 0; row < list->itemCount(); ++row) {
    if (list->item(row)->inFolderName() == name) return row;
  }
  return -1;
}

namespace {

QPoint RowCentre(vkz::browser::TShellListView* list, int row) {
  const QModelIndex index = list->model()->index(row, 0);
  // The row is scrolled into view first, so its visual rectangle lies on the viewport.
  list->scrollTo(index);
  return list->visualRect(index).center();
}

}  // namespace

void ClickRow(vkz::browser::TShellListView* list, int row, Qt::KeyboardModifiers modifiers) {
  QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, RowCentre(list, row));
}

void DoubleClickRow(vkz::browser::TShellListView* list, int row) {
  const QPoint at = RowCentre(list, row);
  // The plain click first supplies the press and release that come before a user's double click.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

void SelectRows(vkz::browser::TShellListView* list, const QStringList& names) {
  for (qsizetype i = 0; i < names.size(); ++i) {
    // The first name replaces the selection; each later one is added with Ctrl. A name that is not
    // listed passes row -1.
    ClickRow(list, RowOf(list, names[i]), i == 0 ? Qt::NoModifier : Qt::ControlModifier);
  }
}

QTreeWidgetItem* ClickNodePath(vkz::browser::TShellTreeView* tree, const QStringList& names) {
  // The path starts under the first top-level item. If a name is missing among a node's children,
  // the function returns nullptr without clicking anything.
  QTreeWidgetItem* node = tree->topLevelItem(0);
  for (const QString& name : names) {
    tree->expandItem(node);
    QTreeWidgetItem* next = nullptr;
    for (int i = 0; i < node->childCount() && !next; ++i) {
      if (node->child(i)->text(0) == name) next = node->child(i);
    }
    if (!next) return nullptr;
    node = next;
  }
  tree->scrollToItem(node);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
  return node;
}

QStringList ListedNames() {
  QStringList names;
  for (int i = 0; i < formMain->listPack->topLevelItemCount(); ++i) names << formMain->listPack->topLevelItem(i)->text(0);
  return names;
}

void AddListEntry(const QString& name, const QString& sizeText, const QString& path) {
  // The columns are name, size text and path; listPack takes ownership of the new item.
  formMain->listPack->addTopLevelItem(new QTreeWidgetItem(QStringList{name, sizeText, path}));
}
