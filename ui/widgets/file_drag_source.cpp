#include "ui/widgets/file_drag_source.h"

#include <QApplication>
#include <QDrag>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <algorithm>

#include "platform/shell/drive_path.h"
#include "platform/shell/file_transfer.h"
#include "ui/browser/t_shell_list_view.h"

namespace vkz::ui {
namespace {

constexpr int kIconSize = 32;

// The first file's icon and name on a plain card, and how many files more.
// The card is opaque: without a compositor a see-through drag picture shows
// black where it is clear.
QPixmap DragPicture(const QWidget* list, const QIcon& icon, const QString& name, int count) {
  const QString text = count > 1 ? QStringLiteral("%1  (+%2)").arg(name).arg(count - 1) : name;
  const QFontMetrics metrics(list->font());
  QPixmap picture(kIconSize + 12 + metrics.horizontalAdvance(text), kIconSize + 8);
  picture.fill(list->palette().color(QPalette::Base));
  QPainter painter(&picture);
  painter.setPen(list->palette().color(QPalette::Highlight));
  painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
  icon.paint(&painter, QRect(4, 4, kIconSize, kIconSize));
  painter.setFont(list->font());
  painter.setPen(list->palette().color(QPalette::Text));
  painter.drawText(QRect(kIconSize + 8, 0, picture.width(), picture.height()), Qt::AlignVCenter, text);
  return picture;
}

}  // namespace

FileDragSource::FileDragSource(browser::TShellListView* list)
    : QObject(list), list_(list), viewport_(list->viewport()) {
  dragRunner_ = [](QDrag& drag) { return drag.exec(Qt::CopyAction); };
  list->viewport()->installEventFilter(this);
}

bool FileDragSource::eventFilter(QObject* watched, QEvent* event) {
  if (watched != viewport_ || replaying_) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: return Press(static_cast<QMouseEvent*>(event));
    case QEvent::MouseMove: return Move(static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease: return Release(static_cast<QMouseEvent*>(event));
    default: return false;
  }
}

bool FileDragSource::Press(QMouseEvent* event) {
  pressed_ = false;
  pressHeldBack_ = false;
  if (event->button() != Qt::LeftButton) return false;
  const QModelIndex index = list_->indexAt(event->position().toPoint());
  if (!index.isValid()) return false;
  pressed_ = true;
  pressPos_ = event->position().toPoint();
  // A plain press on a selected row would select that row alone at once.
  pressHeldBack_ = event->modifiers() == Qt::NoModifier && list_->selectionModel()->isRowSelected(index.row());
  return pressHeldBack_;
}

bool FileDragSource::Move(QMouseEvent* event) {
  if (!pressed_ || !(event->buttons() & Qt::LeftButton)) return false;
  if ((event->position().toPoint() - pressPos_).manhattanLength() < QApplication::startDragDistance())
    return pressHeldBack_;
  pressed_ = false;
  pressHeldBack_ = false;
  StartDrag();
  return true;
}

bool FileDragSource::Release(QMouseEvent* event) {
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
  std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  QList<QUrl> files;
  QModelIndex first;
  for (const QModelIndex& row : rows) {
    const QString path = list_->item(row.row())->parsingPath();
    if (!shell::IsDrivePath(path)) continue;
    files.append(shell::FileUrlOf(path));
    if (!first.isValid()) first = row;
  }
  if (files.isEmpty()) return;
  auto* data = new QMimeData;
  data->setUrls(files);
  QDrag drag(list_);
  drag.setMimeData(data);
  drag.setPixmap(DragPicture(list_, first.data(Qt::DecorationRole).value<QIcon>(),
                             list_->item(first.row())->inFolderName(), int(files.size())));
  drag.setHotSpot(QPoint(kIconSize / 2, kIconSize / 2));
  dragRunner_(drag);
}

}  // namespace vkz::ui
