#include "ui/support/vorkel_application.h"

#include <cstdlib>
#include <exception>
#include <iostream>

namespace vkz::ui {

VorkelApplication::VorkelApplication(int& argc, char** argv) : QApplication(argc, argv) {}

// Every handler that can fail shows its error itself; one that reaches here
// is a fault of the program, and going on after it is undefined.
bool VorkelApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    std::cerr << "kompresi-vorkel: an error escaped an event handler: " << error.what() << std::endl;
  } catch (...) {
    std::cerr << "kompresi-vorkel: an error escaped an event handler" << std::endl;
  }
  std::abort();
}

}  // namespace vkz::ui
