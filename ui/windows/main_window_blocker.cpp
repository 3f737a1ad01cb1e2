#include "ui/windows/main_window_blocker.h"

#include <QEvent>
#include <QWidget>

#include "ui/windows/windows.h"

namespace vkz::ui {

MainWindowBlocker::MainWindowBlocker(QWidget* window, QWidget* mainWindow)
    : QObject(window), window_(window), mainWindow_(mainWindow) {
  window->installEventFilter(this);
}

// A window the window manager minimizes stops being visible, and one it
// restores is shown again: the main window follows as it does for hide and
// show, but is not pulled out of a minimize of its own.
bool MainWindowBlocker::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_ || !mainWindow_) return false;
  switch (event->type()) {
    case QEvent::Show:
      if (!event->spontaneous()) CentreOn(window_, mainWindow_);
      mainWindow_->setEnabled(false);
      break;
    case QEvent::Hide:
      mainWindow_->setEnabled(true);
      if (!event->spontaneous()) {
        ShowWindow(mainWindow_);
      } else if (!mainWindow_->isMinimized()) {
        mainWindow_->raise();
      }
      break;
    case QEvent::Close:
      ShowWindow(mainWindow_);
      mainWindow_->setEnabled(true);
      break;
    default: break;
  }
  return false;
}

}  // namespace vkz::ui
