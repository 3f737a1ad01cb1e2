#include "ui/support/vorkel_application.h"

#include <exception>
#include <new>

#include "archive/error_texts.h"
#include "ui/windows/error_box.h"

namespace vkz::ui {

VorkelApplication::VorkelApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool VorkelApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::bad_alloc&) {
    ShowErrorBox(QString::fromLatin1(kOutOfMemory));
  } catch (const std::exception& error) {
    ShowErrorBox(QString::fromUtf8(error.what()));
  } catch (...) {
    ShowErrorBox(QString::fromLatin1(kUnknownError));
  }
  return false;
}

}  // namespace vkz::ui
