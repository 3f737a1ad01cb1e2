#pragma once
// A window's outer size, frame included, as designed. The frame belongs to the
// window manager, which tells its size only once the window is on the screen,
// so the client size is the outer size less the frame as far as it is known,
// and is worked out again whenever the reported frame changes.
#include <QMargins>
#include <QObject>
#include <QSize>

class QWidget;

namespace vkz::ui {

class OuterSize : public QObject {
 public:
  enum class Border { Fixed, Sizable };

  // Watches the window from now on; it also owns this object.
  OuterSize(QWidget* window, QSize outer, Border border);

  // Fixed: the client size is held at the outer size less the frame.
  // Sizable: the window is given that size and the user may change it.
  void Apply();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
  QSize outer_;
  Border border_;
  QMargins appliedFrame_;
  int frameTold_;  // the type of the event that says the frame has been told
};

}  // namespace vkz::ui
