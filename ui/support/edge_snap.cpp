/*
 * Snaps a moved window to the edges of its screen's free area. SnappedFramePosition works out the
 * snapped frame position, one axis at a time; EdgeSnap filters the window's move events, and on
 * each one it measures the frame and moves the window there.
 */
#include "ui/support/edge_snap.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <cstdlib>

#include "ui/support/frame_centring.h"

namespace vkz::ui {
namespace {

// The offset that puts a side lying near its edge on it, else 0.
int SnapOffset(int low, int high, int areaLow, int areaHigh, int distance) {
  // Left or top is checked first, so a frame within reach of both edges goes to the low one. With
  // the area's left at 0, a frame's left at 5 and distance 8, the offset is -5.
  if (std::abs(low - areaLow) <= distance) return areaLow - low;
  if (std::abs(high - areaHigh) <= distance) return areaHigh - high;
  return 0;
}

}  // namespace

QPoint SnappedFramePosition(const QRect& frame, const QRect& area, int distance) {
  return frame.topLeft() + QPoint(SnapOffset(frame.left(), frame.right(), area.left(), area.right(), distance),
                                  SnapOffset(frame.top(), frame.bottom(), area.top(), area.bottom(), distance));
}

EdgeSnap::EdgeSnap(QWidget* window, int distance) : QObject(window), window_(window), distance_(distance) {
  window->installEventFilter(this);
}

bool EdgeSnap::eventFilter(QObject* watched, QEvent* event) {
  // Only a visible window on a screen is snapped, against that screen's available geometry.
  if (watched == window_ && event->type() == QEvent::Move && window_->isVisible() && window_->screen()) {
    const QRect frame = FrameGeometry(window_);
    const QPoint snapped = SnappedFramePosition(frame, window_->screen()->availableGeometry(), distance_);
    // The move raises a Move event of its own, but that one finds the frame already snapped and
    // moves nothing.
    if (snapped != frame.topLeft()) MoveFrameTo(window_, snapped);
  }
  return false;
}

}  // namespace vkz::ui
