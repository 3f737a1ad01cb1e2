#pragma once
#include <QApplication>

namespace vkz::ui {

// The application object. Event handlers show their own errors; one that
// escapes to the event loop anyway is logged and ends the program.
class VorkelApplication : public QApplication {
  Q_OBJECT

 public:
  VorkelApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace vkz::ui
