#include "ui/support/uncovered_redraw.h"

#include <QApplication>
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

void DrawPending() { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

// A popup of the dialog can outlive it: the file dialog's completion list,
// open when the name was confirmed, stays mapped over the main window
// through the run otherwise.
void CloseLeftoverPopups() {
  while (QWidget* popup = QApplication::activePopupWidget()) {
    if (!popup->close()) break;
  }
}

}  // namespace

UncoveredRedraw::UncoveredRedraw(QWidget* dialog, QWidget* under) : QObject(dialog), dialog_(dialog), under_(under) {
  dialog->installEventFilter(this);
}

// The frame is noted while the dialog is active on the screen: by the time
// the dialog hides, the window manager may already have let go of its window
// while the frame is still up.
bool UncoveredRedraw::eventFilter(QObject* watched, QEvent* event) {
  if (watched != dialog_) return false;
  switch (event->type()) {
    case QEvent::Show: place_ = 0; break;
    case QEvent::WindowActivate: place_ = PlaceOnScreen(dialog_); break;
    case QEvent::Hide:
      if (!place_) place_ = PlaceOnScreen(dialog_);
      break;
    default: break;
  }
  return false;
}

void UncoveredRedraw::Draw() {
  CloseLeftoverPopups();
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
