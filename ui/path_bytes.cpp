/*
 * Keeps a path's raw file-system bytes in a list row and reads them back, falling back to the
 * row's shown text.
 */
#include "ui/path_bytes.h"

#include <QFile>
#include <QTreeWidgetItem>

namespace vkz::ui {
namespace {

// A role past Qt::UserRole, so the bytes collide neither with the shown text nor with plain
// UserRole data.
constexpr int kPathBytesRole = Qt::UserRole + 1;

}  // namespace

void KeepPathBytes(QTreeWidgetItem* row, int column, const QByteArray& bytes) {
  row->setData(column, kPathBytesRole, bytes);
}

std::string PathBytes(const QTreeWidgetItem* row, int column) {
  const QVariant kept = row->data(column, kPathBytesRole);
  // Without kept bytes, the text is encoded as QFile names files.
  return (kept.isValid() ? kept.toByteArray() : QFile::encodeName(row->text(column))).toStdString();
}

}  // namespace vkz::ui
