#pragma once
// What a secondary window does to the main window while it is shown: the
// main window takes no input until the secondary one goes, and then comes to
// the front again. The secondary window is centred on the main window each
// time the program shows it.
#include <QObject>
#include <QPointer>

class QWidget;

namespace vkz::ui {

class MainWindowBlocker : public QObject {
 public:
  // Watches `window`, whose child it becomes.
  MainWindowBlocker(QWidget* window, QWidget* mainWindow);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
  QPointer<QWidget> mainWindow_;
};

}  // namespace vkz::ui
