#include "ui/windows/error_box.h"

#include <QCoreApplication>

#include "archive/error_texts.h"
#include "ui/windows/message_boxes.h"

namespace vkz::ui {

void ShowErrorBox(const QString& text) {
  ShowMessageBox(QMessageBox::Critical, QCoreApplication::applicationName(),
                 QString::fromStdString(ErrorBoxText(text.toStdString())), QMessageBox::Ok);
}

}  // namespace vkz::ui
