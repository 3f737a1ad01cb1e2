#pragma once
// Detail columns: their headings with default states, and the texts of one item.
#include "platform/shell/item_id.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace vkz::shell {

enum class FolderKind { Desktop, Computer, FileSystem };
enum class ColumnAlign { Left, Right, Centre };

struct ColumnHeading {
  QString text;
  ColumnAlign align = ColumnAlign::Left;
  int widthChars = 10;
};

// A column shown when the folder is first listed.
inline constexpr unsigned kColumnOnByDefault = 0x10;

std::optional<ColumnHeading> ColumnHeadingOf(FolderKind kind, int column);
unsigned ColumnStateOf(FolderKind kind, int column);
// Texts of columns first .. first + count - 1 of the item with this absolute
// id, in a folder of the given kind; a column the folder lacks gives "".
QStringList ItemDetailTexts(FolderKind kind, const ItemIdList& absolute, int first, int count);

}  // namespace vkz::shell
