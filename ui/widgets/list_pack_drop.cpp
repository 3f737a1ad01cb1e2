#include "ui/widgets/list_pack_drop.h"

#include <sys/stat.h>
#include <QAbstractItemView>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <string_view>

#include "platform/shell/drive_path.h"
#include "platform/shell/file_names.h"
#include "platform/shell/size_text.h"
#include "ui/support/local_file_uris.h"
#include "ui/support/warning_box.h"
#include "ui/widgets/list_pack_entries.h"

namespace vkz::ui {
namespace {

const QString kUriList = QStringLiteral("text/uri-list");

std::optional<LocalFiles> DroppedFiles(const QMimeData* data) {
  if (!data || !data->hasFormat(kUriList)) return std::nullopt;
  return LocalFilePaths(data->data(kUriList));
}

// The list takes the names, never the files: the source keeps them.
bool OfferCopy(QDropEvent* event) {
  if (!(event->possibleActions() & Qt::CopyAction) || !DroppedFiles(event->mimeData())) return false;
  event->setDropAction(Qt::CopyAction);
  return true;
}

}  // namespace

std::string NotLocalFilesText(int count) {
  return "Ada " + std::to_string(count) +
         " item yang Anda jatuhkan yang bukan file lokal.\r\n\r\n"
         "Item tersebut tidak dimasukkan ke dalam daftar arsip yang akan diproses.";
}

ListPackDrop::ListPackDrop(QAbstractItemView* listPack, ListPackEntries& entries, std::function<void()> updateTotalSize)
    : QObject(listPack),
      viewport_(listPack->viewport()),
      entries_(entries),
      updateTotalSize_(std::move(updateTotalSize)) {
  listPack->setAcceptDrops(true);
  listPack->viewport()->installEventFilter(this);
}

bool ListPackDrop::eventFilter(QObject* watched, QEvent* event) {
  if (watched != viewport_) return false;
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDropEvent*>(event);
      // Ignored, the drag shows the no-drop cursor.
      OfferCopy(drag) ? drag->accept() : drag->ignore();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      if (!OfferCopy(drop)) {
        drop->ignore();
        return true;
      }
      drop->accept();
      const LocalFiles dropped = *DroppedFiles(drop->mimeData());
      AddDropped(dropped.paths);
      // Told once the drop is over: the source waits for the drop's end.
      if (dropped.others > 0) {
        QTimer::singleShot(0, this, [others = dropped.others] { Warn(NotLocalFilesText(others).c_str()); });
      }
      return true;
    }
    default: return false;
  }
}

// As the add command: not a folder, not listed by name, a drive path. A
// file that is gone has no size to list.
void ListPackDrop::AddDropped(const QList<QByteArray>& paths) {
  for (const QByteArray& path : paths) {
    const QString name = shell::DecodeFileName(path.mid(path.lastIndexOf('/') + 1));
    if (name.isEmpty() || path.contains('\0') || entries_.HasName(name)) continue;
    if (!shell::IsDrivePath(std::string_view(path.constData(), size_t(path.size())))) continue;
    struct stat facts;
    if (stat(path.constData(), &facts) != 0 || S_ISDIR(facts.st_mode)) continue;
    entries_.Append(name, shell::SizeText(facts.st_size), shell::DecodeFileName(path));
  }
  updateTotalSize_();
}

}  // namespace vkz::ui
