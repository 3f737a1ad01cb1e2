/*
 * A left press, and the second press of a double click, start a drag carrying the text box's
 * object name under kDragType, run through the replaceable runner; other buttons keep the text
 * box's usual handling.
 */
#include "ui/widgets/drag_memo.h"

#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>

namespace vkz::ui {

const char* const DragMemo::kDragType = "application/x-vkz-control";

DragMemo::DragMemo(QWidget* parent) : QPlainTextEdit(parent) {
  dragRunner_ = [](QDrag& drag) { return drag.exec(Qt::MoveAction); };
}

void DragMemo::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QPlainTextEdit::mousePressEvent(event);
    return;
  }
  event->accept();
  StartDrag();
}

void DragMemo::mouseDoubleClickEvent(QMouseEvent* event) {
  // The second press of a double click starts another drag, not a word
  // selection.
  mousePressEvent(event);
}

void DragMemo::StartDrag() {
  auto* data = new QMimeData;
  // An unnamed box drags empty bytes.
  data->setData(QString::fromLatin1(kDragType), objectName().toUtf8());
  QDrag drag(this);
  drag.setMimeData(data);
  dragRunner_(drag);
}

}  // namespace vkz::ui
