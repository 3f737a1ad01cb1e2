/*
 * Installs a dialog runner that counts every modal dialog, records message boxes only and returns
 * the fixed answer, and reinstalls the replaced runner on destruction, so recorders must end in
 * reverse order of creation.
 */
#pragma once
// Answers the program's modal dialogs in a test and keeps what they showed.
#include <QMessageBox>
#include <QString>
#include <vector>

#include "ui/modal_dialogs.h"

struct ShownBox {
  QMessageBox::Icon icon;
  QString title;
  QString text;
  QMessageBox::StandardButtons buttons;
};

class DialogRecorder {
 public:
  explicit DialogRecorder(int answer = QMessageBox::Ok) {
    previous_ = vkz::ui::ReplaceDialogRunner([this, answer](QDialog& dialog) {
      ++dialogs;
      if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
        boxes.push_back({box->icon(), box->windowTitle(), box->text(), box->standardButtons()});
      }
      return answer;
    });
  }
  ~DialogRecorder() { vkz::ui::ReplaceDialogRunner(previous_); }
  // A copy would reinstall the saved runner a second time.
  DialogRecorder(const DialogRecorder&) = delete;
  DialogRecorder& operator=(const DialogRecorder&) = delete;

  int dialogs = 0;
  std::vector<ShownBox> boxes;

 private:
  vkz::ui::DialogRunner previous_;
};
