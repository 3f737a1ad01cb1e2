#pragma once
// Dragging rows of the folder list carries their files as a list of local
// files (text/uri-list), which the processing list, or another program,
// takes. The list decides when a drag starts, with the toolkit's own rules:
// several selected rows are dragged at once, from any of them.
#include <QObject>
#include <functional>

class QDrag;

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

 private:
  void StartDrag();

  browser::TShellListView* list_;
  DragRunner dragRunner_;
};

}  // namespace vkz::ui
