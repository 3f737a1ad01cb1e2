#pragma once
// Centres a window's frame, title bar and border included, on a point: the
// screen's centre or another window's. The window manager tells the frame's
// size only after the window is on the screen, so the window is placed once
// when it is shown, with the frame it had when it was last shown (none the
// first time), and once more when the window manager has told the frame.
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
  // A window of a fixed outer size is centred by it, whatever size its
  // client has while it is made to fit the frame just told; by default the
  // outer size is the client's grown by the frame. Not for a window the user
  // may resize: shown again, it keeps the user's size.
  void SetOuterSize(QSize outer) { outer_ = outer; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Place();
  // Something that may follow the frame's news or the window's reaching
  // the screen has happened.
  void News();

  QWidget* window_;
  CentrePoint centre_;
  When when_;
  FrameMargins margins_;
  bool waitingForFrame_ = false;
  bool placing_ = false;
  QMargins lastFrame_;  // the last frame the window manager told
  QSize placedSize_;
  QSize outer_;
  int frameTold_;  // the type of the event that says the frame has been told
};

// Moves a window so that its frame's top left corner is there: with the
// frame its window knows, or with `frame`.
void MoveFrameTo(QWidget* window, QPoint topLeft);
void MoveFrameTo(QWidget* window, QPoint topLeft, QMargins frame);
// The window's frame on the screen.
QRect FrameGeometry(const QWidget* window);

// The centre of the screen's area that windows may take (without panels).
QPoint ScreenCentre();

}  // namespace vkz::ui
