#pragma once
// Dragging rows of the folder list carries their files as a list of local
// files (text/uri-list), which the processing list, or another program,
// takes. A press on a selected row waits to see whether a drag follows, so
// that several selected rows can be dragged at once; without one it acts as
// the press it was.
#include <QObject>
#include <QPoint>
#include <functional>

class QDrag;
class QMouseEvent;

namespace vkz::browser {
class TShellListView;
}

namespace vkz::ui {

class FileDragSource : public QObject {
  Q_OBJECT

 public:
  // Owned by the list.
  explicit FileDragSource(browser::TShellListView* list);

  // Runs a started drag; the default is the toolkit's drag loop, which
  // returns when the mouse is released. Tests replace it.
  using DragRunner = std::function<Qt::DropAction(QDrag&)>;
  void SetDragRunner(DragRunner runner) { dragRunner_ = std::move(runner); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool Press(QMouseEvent* event);
  bool Move(QMouseEvent* event);
  bool Release(QMouseEvent* event);
  void StartDrag();

  browser::TShellListView* list_;
  // Compared by address only: while the list is being destroyed its viewport's
  // last events still arrive, and asking the half-destroyed list for its
  // viewport then is undefined.
  const QObject* viewport_;
  DragRunner dragRunner_;
  bool pressed_ = false;
  bool pressHeldBack_ = false;
  bool replaying_ = false;
  QPoint pressPos_;
};

}  // namespace vkz::ui
