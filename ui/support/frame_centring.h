#pragma once
// Centres a window's frame, title bar and border included, on a point: the
// screen's centre or another window's. The window manager tells the frame's
// size only after the window is on the screen, so the window is placed once
// when it is shown, with the frame as far as it is known, and once more when
// the frame it reports differs from the one it was placed with.
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <functional>

class QWidget;

namespace vkz::ui {

class FrameCentring : public QObject {
  Q_OBJECT

 public:
  using CentrePoint = std::function<QPoint()>;
  using FrameMargins = std::function<QMargins()>;

  enum class When { OnCentreCall, OnEveryShow };

  // Watches the window from now on; it also owns this object.
  FrameCentring(QWidget* window, CentrePoint centre, When when = When::OnCentreCall);

  // Places the window now and keeps it centred until its frame is known.
  void Centre();

  // Where the frame comes from; the window's own by default.
  void SetFrameMargins(FrameMargins margins) { margins_ = std::move(margins); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Place();

  QWidget* window_;
  CentrePoint centre_;
  When when_;
  FrameMargins margins_;
  bool waitingForFrame_ = false;
  bool placing_ = false;
  QMargins placedMargins_;
  QSize placedSize_;
};

// Moves a window so that its frame's top left corner is there.
void MoveFrameTo(QWidget* window, QPoint topLeft);
// The window's frame on the screen.
QRect FrameGeometry(const QWidget* window);

// The centre of the screen's area that windows may take (without panels).
QPoint ScreenCentre();

}  // namespace vkz::ui
