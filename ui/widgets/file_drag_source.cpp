/*
 * The list calls StartDrag through the starter this object gives it. The selected rows, in row
 * order, that have drive paths become file URLs, and a copy drag carries them with a picture of
 * the first such row's icon and name, plus a count of the rest.
 */
#include "ui/widgets/file_drag_source.h"

#include <QApplication>
#include <QDrag>
#include <QItemSelectionModel>
#include <QMimeData>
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
  // Name a.txt with a count of 3 shows "a.txt  (+2)"; a count of 1 shows the name alone.
  const QString text = count > 1 ? QStringLiteral("%1  (+%2)").arg(name).arg(count - 1) : name;
  const QFontMetrics metrics(list->font());
  // Margins: 4 px left of the icon, 4 between the icon and the text, 4 after the text, and 4 above
  // and below the icon.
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

FileDragSource::FileDragSource(browser::TShellListView* list) : QObject(list), list_(list) {
  dragRunner_ = [](QDrag& drag) { return drag.exec(Qt::CopyAction); };
  list->setDragStarter([this] { StartDrag(); });
}

void FileDragSource::StartDrag() {
  QModelIndexList rows = list_->selectionModel()->selectedRows();
  // selectedRows need not come in row order; sorting keeps the URLs and the pictured row top-down.
  std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  QList<QUrl> files;
  QModelIndex first;
  for (const QModelIndex& row : rows) {
    const QString path = list_->item(row.row())->parsingPath();
    if (!shell::IsDrivePath(path)) continue;
    files.append(shell::FileUrlOf(path));
    // The picture follows the first row kept, not the first one selected.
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
