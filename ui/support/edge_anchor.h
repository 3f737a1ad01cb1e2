#pragma once
// Keeps a child widget at its designed distance from its parent's right or
// bottom edge when the parent's size differs from the designed one (the
// window system decides the client size of a window whose outer size is
// fixed).
#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;

namespace vkz::ui {

class EdgeAnchor : public QObject {
  Q_OBJECT

 public:
  // `widget` is placed at `designedGeometry` in a parent designed as
  // `designedParentSize`; `edges` holds Qt::RightEdge, Qt::BottomEdge or both.
  static void Anchor(QWidget* widget, QRect designedGeometry, QSize designedParentSize, Qt::Edges edges);

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  EdgeAnchor(QWidget* widget, QRect designedGeometry, QSize designedParentSize, Qt::Edges edges);
  void Place();

  QWidget* widget_;
  QRect designed_;
  QSize designedParent_;
  Qt::Edges edges_;
};

}  // namespace vkz::ui
