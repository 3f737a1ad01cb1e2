#include "ui/support/uncovered_redraw.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include "ui/support/x11_window_manager.h"

namespace vkz::ui {
namespace {

// A window manager that has not let go of the window by then is not coming.
constexpr int kLongestWaitMs = 1000;

void DrawPending() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

}  // namespace

void DrawWhatTheDialogUncovered(const QWidget* dialog) {
  DrawPending();
  const QDeadlineTimer deadline(kLongestWaitMs);
  while (HeldInWindowManagerFrame(dialog) && !deadline.hasExpired()) {
    QThread::msleep(2);
    DrawPending();
  }
  // The last answer came after the exposures of what the frame uncovered.
  DrawPending();
  // Sends what was drawn before the thread is held.
  HeldInWindowManagerFrame(dialog);
}

}  // namespace vkz::ui
