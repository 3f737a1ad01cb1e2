#include "ui/support/outer_size.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace vkz::ui {

OuterSize::OuterSize(QWidget* window, QSize outer, Border border)
    : QObject(window), window_(window), outer_(outer), border_(border) {
  window->installEventFilter(this);
}

void OuterSize::Apply() {
  appliedFrame_ = window_->windowHandle() ? window_->windowHandle()->frameMargins() : QMargins();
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
  if (watched == window_ && (event->type() == QEvent::Move || event->type() == QEvent::WindowActivate) &&
      window_->windowHandle() && window_->windowHandle()->frameMargins() != appliedFrame_) {
    Apply();
  }
  return false;
}

}  // namespace vkz::ui
