/*
 * Shows error texts in a critical box titled with the application name. For an exception, it
 * rethrows it and picks the text by the kind caught.
 */
#include "ui/windows/error_box.h"

#include <QCoreApplication>
#include <new>
#include <utility>

#include "archive/error_texts.h"
#include "ui/support/message_boxes.h"

namespace vkz::ui {

void ShowErrorBox(const QString& text) {
  ShowMessageBox(QMessageBox::Critical, QCoreApplication::applicationName(),
                 QString::fromStdString(ErrorBoxText(text.toStdString())), QMessageBox::Ok);
}

void ShowErrorBoxFor(std::exception_ptr error) {
  try {
    std::rethrow_exception(std::move(error));
  } catch (const std::bad_alloc&) {
    ShowErrorBox(QString::fromLatin1(kOutOfMemory));
  } catch (const std::exception& known) {
    ShowErrorBox(QString::fromUtf8(known.what()));
  } catch (...) {
    ShowErrorBox(QString::fromLatin1(kUnknownError));
  }
}

}  // namespace vkz::ui
