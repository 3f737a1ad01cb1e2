/*
 * Shows an error box, appending a full stop to text ending in a character above it.
 */
#include "ui/error_box.h"

#include <QCoreApplication>

#include "ui/message_boxes.h"

namespace vkz::ui {

QString ErrorBoxText(const QString& text) {
  // "Not found" gets a full stop, "Stop!" does not.
  if (!text.isEmpty() && text.back() > QChar(u'.')) return text + u'.';
  return text;
}

void ShowErrorBox(const QString& text) {
  ShowMessageBox(QMessageBox::Critical, QCoreApplication::applicationName(), ErrorBoxText(text), QMessageBox::Ok);
}

}  // namespace vkz::ui
