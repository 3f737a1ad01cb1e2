#pragma once
// The main window snaps to an edge of the screen's free area when it is moved
// within a few pixels of it, its frame touching the edge.
#include <QObject>
#include <QPoint>
#include <QRect>

class QWidget;

namespace vkz::ui {

// Where a frame moved to `frame` ends up: each side that lies within
// `distance` pixels of the matching edge of `area`, inside or outside it,
// is put on that edge; left before right and top before bottom.
QPoint SnappedFramePosition(const QRect& frame, const QRect& area, int distance);

class EdgeSnap : public QObject {
  Q_OBJECT

 public:
  // Watches the window from now on; it also owns this object.
  EdgeSnap(QWidget* window, int distance);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
  int distance_;
};

}  // namespace vkz::ui
