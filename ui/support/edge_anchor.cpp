/*
 * Ties a child widget to its parent's right or bottom edge. Anchor sets the designed geometry and
 * attaches an object that filters the parent's resize events; each resize moves the widget by how
 * far the parent's size has moved from the designed one, and its size stays untouched.
 */
#include "ui/support/edge_anchor.h"

#include <QEvent>
#include <QWidget>

namespace vkz::ui {

void EdgeAnchor::Anchor(QWidget* widget, QRect designedGeometry, QSize designedParentSize, Qt::Edges edges) {
  widget->setGeometry(designedGeometry);
  // Parented to the widget, the anchor is deleted along with it, so no pointer to it is kept.
  new EdgeAnchor(widget, designedGeometry, designedParentSize, edges);
}

EdgeAnchor::EdgeAnchor(QWidget* widget, QRect designedGeometry, QSize designedParentSize, Qt::Edges edges)
    : QObject(widget),
      widget_(widget),
      designed_(designedGeometry),
      designedParent_(designedParentSize),
      edges_(edges) {
  // The widget must already have a parent.
  widget->parentWidget()->installEventFilter(this);
  Place();
}

bool EdgeAnchor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == widget_->parentWidget() && event->type() == QEvent::Resize) Place();
  // Returning false lets the resize still reach the parent.
  return false;
}

void EdgeAnchor::Place() {
  const QSize parent = widget_->parentWidget()->size();
  QPoint at = designed_.topLeft();
  // Designed at x 300 in a parent 400 wide, the widget sits at x 320 once the parent is 420 wide.
  if (edges_ & Qt::RightEdge) at.rx() += parent.width() - designedParent_.width();
  if (edges_ & Qt::BottomEdge) at.ry() += parent.height() - designedParent_.height();
  widget_->move(at);
}

}  // namespace vkz::ui
