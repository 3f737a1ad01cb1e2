#include "ui/support/uncovered_redraw.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QThread>
#include <QWidget>

#include "ui/support/x11_window_manager.h"

namespace vkz::ui {
namespace {

// A window manager that has not taken the frame off the screen by then is
// not coming; a loaded machine can keep it waiting well over a second.
constexpr int kLongestWaitMs = 3000;

void DrawPending() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

}  // namespace

UncoveredRedraw::UncoveredRedraw(QWidget* dialog, QWidget* under) : QObject(dialog), dialog_(dialog), under_(under) {
  dialog->installEventFilter(this);
}

// Noted as the dialog hides: its native window still exists then, and the
// window manager has not yet let go of it.
bool UncoveredRedraw::eventFilter(QObject* watched, QEvent* event) {
  if (watched == dialog_ && event->type() == QEvent::Hide) place_ = PlaceOnScreen(dialog_);
  return false;
}

void UncoveredRedraw::Draw() {
  DrawPending();
  const QDeadlineTimer deadline(kLongestWaitMs);
  while (StillOnScreen(place_) && !deadline.hasExpired()) {
    QThread::msleep(2);
    DrawPending();
  }
  // The exposures of the uncovered area may still be on their way; the
  // whole window drawn now lands on the screen after the frame went.
  if (under_) under_->repaint();
  WaitForServer();
}

void DrawWhatTheDialogUncovered(const QWidget* dialog) {
  if (auto* redraw = dialog->findChild<UncoveredRedraw*>(QString(), Qt::FindDirectChildrenOnly)) redraw->Draw();
}

}  // namespace vkz::ui
