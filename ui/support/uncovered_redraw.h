#pragma once
// A dialog that has just closed leaves its place on the screen to the window
// under it, which must draw that place before a run holds the thread: the
// run repaints only what it changes.
#include <QObject>
#include <QPointer>
#include <cstdint>

class QWidget;

namespace vkz::ui {

// Follows a dialog so that what it uncovers can be drawn at once. Closing a
// window destroys its native window, so the window that holds the dialog on
// the screen (the window manager's frame) is noted while it is shown.
class UncoveredRedraw : public QObject {
  Q_OBJECT

 public:
  // Follows `dialog`, whose child it becomes; `under` is the window it covers.
  UncoveredRedraw(QWidget* dialog, QWidget* under);

  // Waits until the dialog's last place is off the screen, then draws the
  // window under it whole, whatever exposures have reached the program by
  // then. User input stays queued.
  void Draw();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* dialog_;
  QPointer<QWidget> under_;
  uint32_t place_ = 0;
};

// What the dialog's UncoveredRedraw does; nothing for a dialog without one.
void DrawWhatTheDialogUncovered(const QWidget* dialog);

}  // namespace vkz::ui
