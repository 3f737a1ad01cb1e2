/*
 * Lets files be dragged out of the list view by filtering its viewport's mouse events. A plain
 * left press on an already selected row is held back from the list so a multi-row selection
 * survives until the pointer moves. Moving past startDragDistance starts a drag of the selected
 * rows' drive paths as URLs; releasing without a drag replays the held press and the release, with
 * replaying_ keeping the filter out of its own events. dragRunner_ runs the drag.
 */
#include "ui/file_drag_source.h"

#include <QApplication>
#include <QDrag>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <algorithm>

#include "platform/shell/drive_path.h"
#include "ui/browser/t_shell_list_view.h"

namespace vkz::ui {
namespace {

constexpr int kIconSize = 32;

// The row's icon, with the number of files beside it when there are several.
QPixmap DragPicture(const QIcon& icon, int count) {
  // Twice the icon width: the icon on the left, room for the count badge on the right.
  QPixmap picture(kIconSize * 2, kIconSize);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  icon.paint(&painter, QRect(0, 0, kIconSize, kIconSize));
  if (count > 1) {
    painter.setPen(Qt::white);
    painter.setBrush(QColor(0x1D, 0x4E, 0x89));
    // The badge sits over the icon's lower half, overlapping it by 4 pixels.
    painter.drawRoundedRect(QRect(kIconSize - 4, kIconSize / 2, kIconSize, kIconSize / 2 - 1), 6, 6);
    painter.drawText(QRect(kIconSize - 4, kIconSize / 2, kIconSize, kIconSize / 2 - 1), Qt::AlignCenter,
                     QString::number(count));
  }
  return picture;
}

}  // namespace

FileDragSource::FileDragSource(TShellListView* list) : QObject(list), list_(list) {
  // A copy-only drag by default; replacing dragRunner_ changes how the drag is run.
  dragRunner_ = [](QDrag& drag) { return drag.exec(Qt::CopyAction); };
  list->viewport()->installEventFilter(this);
}

bool FileDragSource::eventFilter(QObject* watched, QEvent* event) {
  // Replayed events reach the list untouched.
  if (watched != list_->viewport() || replaying_) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: return Press(static_cast<QMouseEvent*>(event));
    case QEvent::MouseMove: return Move(static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease: return Release(static_cast<QMouseEvent*>(event));
    default: return false;
  }
}

bool FileDragSource::Press(QMouseEvent* event) {
  // State is reset on every press, including other buttons.
  pressed_ = false;
  pressHeldBack_ = false;
  if (event->button() != Qt::LeftButton) return false;
  const QModelIndex index = list_->indexAt(event->position().toPoint());
  if (!index.isValid()) return false;
  pressed_ = true;
  pressPos_ = event->position().toPoint();
  // A plain press on a selected row would select that row alone at once.
  pressHeldBack_ = event->modifiers() == Qt::NoModifier && list_->selectionModel()->isRowSelected(index.row());
  // Returning true swallows the press, so the list does not yet reduce the selection.
  return pressHeldBack_;
}

bool FileDragSource::Move(QMouseEvent* event) {
  if (!pressed_ || !(event->buttons() & Qt::LeftButton)) return false;
  // Short moves are swallowed only while the press is held back.
  if ((event->position().toPoint() - pressPos_).manhattanLength() < QApplication::startDragDistance())
    return pressHeldBack_;
  pressed_ = false;
  pressHeldBack_ = false;
  StartDrag();
  return true;
}

bool FileDragSource::Release(QMouseEvent* event) {
  // A press that was not held back already reached the list, so the release passes through.
  if (!pressHeldBack_) {
    pressed_ = false;
    return false;
  }
  pressed_ = false;
  pressHeldBack_ = false;
  // No drag came of it: the list gets the press it was held back from.
  QMouseEvent press(QEvent::MouseButtonPress, event->position(), event->globalPosition(), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  replaying_ = true;
  QApplication::sendEvent(list_->viewport(), &press);
  QApplication::sendEvent(list_->viewport(), event);
  replaying_ = false;
  return true;
}

void FileDragSource::StartDrag() {
  QModelIndexList rows = list_->selectionModel()->selectedRows();
  // Sorted by row so the URLs follow view order and the top selected row supplies the drag icon.
  std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  QList<QUrl> files;
  for (const QModelIndex& row : rows) {
    const QString path = list_->item(row.row())->parsingPath();
    // Items without a drive path are left out; with none left no drag starts.
    if (shell::IsDrivePath(path)) files.append(QUrl::fromLocalFile(path));
  }
  if (files.isEmpty()) return;
  auto* data = new QMimeData;
  data->setUrls(files);
  QDrag drag(list_);
  drag.setMimeData(data);
  // The badge counts files, not selected rows.
  drag.setPixmap(DragPicture(rows.first().data(Qt::DecorationRole).value<QIcon>(), int(files.size())));
  drag.setHotSpot(QPoint(kIconSize / 2, kIconSize / 2));
  dragRunner_(drag);
}

}  // namespace vkz::ui
