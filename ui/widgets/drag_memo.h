#pragma once
// A read-only text box that starts a drag when the mouse is pressed on it,
// instead of placing the caret or selecting text.
#include <QPlainTextEdit>
#include <functional>

class QDrag;

namespace vkz::ui {

class DragMemo : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit DragMemo(QWidget* parent);

  // MIME type of the drag: it carries the text box's name, and nothing in the
  // program or on the desktop accepts it, so dropping it anywhere does
  // nothing.
  static const char* const kDragType;

  // Runs a started drag; the default is the toolkit's drag loop, which
  // returns when the mouse is released. Tests replace it.
  using DragRunner = std::function<Qt::DropAction(QDrag&)>;
  void SetDragRunner(DragRunner runner) { dragRunner_ = std::move(runner); }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void StartDrag();

  DragRunner dragRunner_;
};

}  // namespace vkz::ui
