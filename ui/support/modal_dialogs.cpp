/*
 * Keeps one process-wide runner; RunModal hands each dialog to it when one is set, and otherwise
 * runs the dialog's own exec loop.
 */
#include "ui/support/modal_dialogs.h"

#include <QDialog>
#include <utility>

namespace vkz::ui {
namespace {

DialogRunner& CurrentRunner() {
  static DialogRunner runner;
  return runner;
}

}  // namespace

int RunModal(QDialog& dialog) {
  if (CurrentRunner()) return CurrentRunner()(dialog);
  return dialog.exec();
}

DialogRunner ReplaceDialogRunner(DialogRunner runner) { return std::exchange(CurrentRunner(), std::move(runner)); }

}  // namespace vkz::ui
