#include "ui/support/frame_centring.h"

#include <QEvent>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace vkz::ui {

FrameCentring::FrameCentring(QWidget* window, CentrePoint centre, When when)
    : QObject(window), window_(window), centre_(std::move(centre)), when_(when) {
  margins_ = [window] { return window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins(); };
  window->installEventFilter(this);
}

void FrameCentring::Centre() {
  waitingForFrame_ = true;
  Place();
}

void FrameCentring::Place() {
  placedMargins_ = margins_();
  placedSize_ = window_->size();
  QRect frame(QPoint(), placedSize_.grownBy(placedMargins_));
  frame.moveCenter(centre_());
  placing_ = true;
  MoveFrameTo(window_, frame.topLeft());
  placing_ = false;
  // A window without a frame at all stays watched: its frame may yet come.
  if (!placedMargins_.isNull()) waitingForFrame_ = false;
}

bool FrameCentring::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_ || placing_) return false;
  if (event->type() == QEvent::Show && when_ == When::OnEveryShow && !event->spontaneous()) Centre();
  if (!waitingForFrame_) return false;
  switch (event->type()) {
    case QEvent::Hide: waitingForFrame_ = false; break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowActivate:
    case QEvent::UpdateRequest:
      if (margins_() != placedMargins_) {
        // Placed after the event, once whatever else follows the news of
        // the frame has been done: a window that keeps its outer size
        // resizes itself.
        QTimer::singleShot(0, this, [this] {
          if (waitingForFrame_) Place();
        });
      } else if (window_->size() != placedSize_) {
        // Sized as it is shown (a message box fits its text): placed again
        // before it reaches the screen.
        Place();
      }
      break;
    default: break;
  }
  return false;
}

// The window's own frame as its window knows it: the widget's copy can lag
// behind the news of the window manager.
void MoveFrameTo(QWidget* window, QPoint topLeft) {
  if (QWindow* handle = window->windowHandle()) {
    handle->frameMargins();  // brings the window's knowledge of the frame up to date
    handle->setFramePosition(topLeft);
  } else {
    window->move(topLeft);
  }
}

QRect FrameGeometry(const QWidget* window) {
  return window->windowHandle() ? window->windowHandle()->frameGeometry() : window->frameGeometry();
}

QPoint ScreenCentre() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry().center() : QPoint();
}

}  // namespace vkz::ui
