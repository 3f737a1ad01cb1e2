#pragma once
// A file's path as the file system names it: its bytes, which need not be
// UTF-8. A list row shows the path as text and may keep the bytes beside it,
// so that a name the text cannot hold still opens the right file.
#include <QByteArray>
#include <string>

class QTreeWidgetItem;

namespace vkz::ui {

void KeepPathBytes(QTreeWidgetItem* row, int column, const QByteArray& bytes);

// The bytes kept in the row, else the shown text as the file system encodes it.
std::string PathBytes(const QTreeWidgetItem* row, int column);

}  // namespace vkz::ui
