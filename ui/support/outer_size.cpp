#include "ui/support/outer_size.h"

#include "ui/support/frame_margins.h"
#include "ui/support/x11_frame_extents.h"

#include <QEvent>
#include <QWidget>

namespace vkz::ui {

OuterSize::OuterSize(QWidget* window, QSize outer, Border border)
    : QObject(window), window_(window), outer_(outer), border_(border), frameTold_(FrameToldEventType()) {
  window->installEventFilter(this);
}

void OuterSize::Apply() {
  appliedFrame_ = KnownFrame(window_);
  const QSize client = outer_.shrunkBy(appliedFrame_);
  if (border_ == Border::Fixed) {
    window_->setMinimumSize(client);
    window_->setMaximumSize(client);
  } else {
    window_->resize(client);
  }
}

bool OuterSize::eventFilter(QObject* watched, QEvent* event) {
  // The frame is known by the time the window manager moves the window into
  // it or activates it.
  const int type = event->type();
  if (watched == window_ && (type == QEvent::Move || type == QEvent::WindowActivate || type == frameTold_) &&
      KnownFrame(window_) != appliedFrame_) {
    Apply();
  }
  return false;
}

}  // namespace vkz::ui
