#pragma once
// Answers the program's modal dialogs in a test and keeps what they showed.
#include <QMessageBox>
#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "ui/support/modal_dialogs.h"

namespace vkz::test {

struct SeenBox {
  QMessageBox::Icon icon;
  QString title;
  QString text;
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton defaultButton;
};

// Answers each modal dialog with the next scripted answer. Beyond the script
// a dialog is refused and counted as unexpected, or, where the script was made
// with an answer for every dialog, given that answer.
class DialogScript {
 public:
  using Answer = std::function<int(QDialog&)>;

  DialogScript();
  explicit DialogScript(int answerToEveryDialog);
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
  int dialogs = 0;  // every dialog shown, scripted or not
  int saveDialogs = 0;
  int unexpected = 0;
  bool done() const { return answers_.empty(); }

 private:
  int answer(QDialog& dialog);
  void keep(const QMessageBox& box, bool withDefault);

  std::deque<Answer> answers_;
  std::optional<int> otherwise_;
  vkz::ui::DialogRunner previous_;
};

}  // namespace vkz::test
