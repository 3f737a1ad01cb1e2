#include "ui/support/frame_centring.h"

#include "ui/support/frame_margins.h"
#include "ui/support/x11_frame_extents.h"

#include <QEvent>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace vkz::ui {
namespace {

// The size last asked for: the widget learns a new size of a window on the
// screen only when the window manager has carried it out, and its window
// learns one given while it was hidden only as it is shown.
QSize SizeAsAsked(const QWidget* window) {
  const QWindow* handle = window->windowHandle();
  return handle && handle->isVisible() ? handle->geometry().size() : window->size();
}

// Framed and put on the screen: a place asked for before may be taken over
// by the window manager's own placing of the window.
bool OnTheScreen(const QWidget* window) {
  const QWindow* handle = window->windowHandle();
  return handle && handle->isExposed();
}

}  // namespace

FrameCentring::FrameCentring(QWidget* window, CentrePoint centre, When when)
    : QObject(window), window_(window), centre_(std::move(centre)), when_(when), frameTold_(FrameToldEventType()) {
  margins_ = [window] { return KnownFrame(window); };
  window->installEventFilter(this);
}

void FrameCentring::Centre() {
  waitingForFrame_ = true;
  // The window reaching the screen is told to its window alone; watched
  // again each time, as the widget may have been given a new window.
  if (QWindow* handle = window_->windowHandle()) handle->installEventFilter(this);
  Place();
}

// Until the window manager tells this showing's frame, the one it told the
// last time stands in: a window shown again gets the same frame.
void FrameCentring::Place() {
  const QMargins told = KnownFrame(margins_());
  if (!told.isNull()) lastFrame_ = told;
  placedSize_ = SizeAsAsked(window_);
  QRect frame(QPoint(), outer_.isEmpty() ? placedSize_.grownBy(lastFrame_) : outer_);
  frame.moveCenter(centre_());
  placing_ = true;
  MoveFrameTo(window_, frame.topLeft(), lastFrame_);
  placing_ = false;
  // A window without a frame at all stays watched: its frame may yet come.
  if (!told.isNull() && OnTheScreen(window_)) waitingForFrame_ = false;
}

void FrameCentring::News() {
  if (!KnownFrame(margins_()).isNull() && OnTheScreen(window_)) {
    // Placed again with the frame told, even the one it was placed with: as
    // it frames a window, the window manager can put it elsewhere, and it
    // can tell the frame before it has done so. After the event, once
    // whatever else follows the news of the frame has been done: a window
    // that keeps its outer size resizes itself.
    QTimer::singleShot(0, this, [this] {
      if (waitingForFrame_) Place();
    });
  } else if (SizeAsAsked(window_) != placedSize_) {
    // Sized as it is shown (a message box fits its text): placed again
    // before it reaches the screen.
    Place();
  }
}

bool FrameCentring::eventFilter(QObject* watched, QEvent* event) {
  if (placing_) return false;
  const int type = event->type();
  if (watched != window_) {
    if (type == QEvent::Expose && waitingForFrame_ && watched == window_->windowHandle()) News();
    return false;
  }
  if (type == QEvent::Show && when_ == When::OnEveryShow && !event->spontaneous()) Centre();
  if (!waitingForFrame_) return false;
  if (type == QEvent::Hide) {
    waitingForFrame_ = false;
  } else if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::WindowActivate ||
             type == QEvent::UpdateRequest || type == frameTold_) {
    News();
  }
  return false;
}

void MoveFrameTo(QWidget* window, QPoint topLeft) { MoveFrameTo(window, topLeft, KnownFrame(window)); }

// Always by the client's place, as the toolkit moves a window when it
// resizes it: a window manager that is sent both kinds of move, the frame's
// and the client's, can take one for the other and leave the window off by
// the frame's border and title bar.
void MoveFrameTo(QWidget* window, QPoint topLeft, QMargins frame) {
  if (QWindow* handle = window->windowHandle()) {
    handle->setPosition(topLeft + QPoint(frame.left(), frame.top()));
  } else {
    window->move(topLeft);
  }
}

// From the window's own geometry: the widget's copy can lag behind the news
// of the window manager.
QRect FrameGeometry(const QWidget* window) {
  const QWindow* handle = window->windowHandle();
  return handle ? handle->geometry().marginsAdded(KnownFrame(window)) : window->frameGeometry();
}

QPoint ScreenCentre() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry().center() : QPoint();
}

}  // namespace vkz::ui
