/*
 * Installs itself as the program's dialog runner for its lifetime and answers each modal dialog
 * from a queue of scripted answers, front first. press, saveAs and cancel each push one answer;
 * answer pops and runs the next, or falls back once the queue is empty. Every message box it
 * answers is recorded in boxes, and each dialog of the wrong kind is counted in unexpected.
 */
#include "support/qt/dialog_script.h"

#include <QPushButton>

#include "ui/windows/save_dialog.h"

namespace vkz::test {

using vkz::ui::ReplaceDialogRunner;
using vkz::ui::TSaveDialog;

DialogScript::DialogScript() {
  // The runner captures this, which is why copying is deleted; the runner it replaces is kept for
  // the destructor to put back.
  previous_ = ReplaceDialogRunner([this](QDialog& dialog) { return answer(dialog); });
}

DialogScript::DialogScript(int answerToEveryDialog) : DialogScript() { otherwise_ = answerToEveryDialog; }

DialogScript::~DialogScript() { ReplaceDialogRunner(previous_); }

DialogScript& DialogScript::press(QMessageBox::StandardButton button, std::function<void()> look) {
  answers_.push_back([this, button, look](QDialog& dialog) {
    auto* box = qobject_cast<QMessageBox*>(&dialog);
    // A dialog of another kind is refused and counted, not answered.
    if (!box) return ++unexpected, int(QDialog::Rejected);
    keep(*box, true);
    if (look) look();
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

void DialogScript::keep(const QMessageBox& box, bool withDefault) {
  const QAbstractButton* byDefault = withDefault ? box.defaultButton() : nullptr;
  boxes.push_back({box.icon(), box.windowTitle(), box.text(), box.standardButtons(),
                   byDefault ? box.standardButton(const_cast<QAbstractButton*>(byDefault)) : QMessageBox::NoButton});
}

int DialogScript::answer(QDialog& dialog) {
  ++dialogs;
  if (answers_.empty()) {
    if (!otherwise_) ++unexpected;
    // Unscripted boxes are recorded too, with their default button only when a fallback answer
    // exists.
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) keep(*box, otherwise_.has_value());
    return otherwise_.value_or(QDialog::Rejected);
  }
  // Copied before the pop, since popping destroys the queued answer.
  const Answer next = answers_.front();
  answers_.pop_front();
  return next(dialog);
}

}  // namespace vkz::test
