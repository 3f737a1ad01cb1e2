#pragma once
#include <QApplication>

namespace vkz::ui {

// The application object. Every exception that escapes an event handler ends
// that handler and is shown in the error box; the program keeps running.
class VorkelApplication : public QApplication {
  Q_OBJECT

 public:
  VorkelApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace vkz::ui
