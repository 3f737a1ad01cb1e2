#pragma once
// The folder interface of the namespace: what a folder can tell about the
// items it holds. A Folder is bound to one absolute id; the ids it is asked
// about are relative to it (one element for its own items, more for deeper
// ones, so the Desktop answers for absolute ids).
#include "platform/shell/folder_columns.h"
#include "platform/shell/item_id.h"
#include "platform/shell/name_order.h"

#include <QIcon>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace vkz::shell {

enum NameFlag : unsigned {
  kNameNormal = 0,
  kNameInFolder = 1,
  kNameForParsing = 0x8000,
};

enum Attribute : unsigned {
  kAttrCanRename = 0x10,
  kAttrCanDelete = 0x20,
  kAttrHidden = 0x80000,
  kAttrShare = 0x20000,
  kAttrFolder = 0x20000000,
  kAttrFileSystem = 0x40000000,
  kAttrHasSubfolder = 0x80000000,
};

// Orders exactly as Folder::compareIds does for single elements.
struct SortKey {
  int rank = 0;
  NameKey name;
};
int16_t CompareSortKeys(const SortKey& a, const SortKey& b);

// The file-system path an absolute id stands for; empty for a virtual folder.
QString PathOf(const ItemIdList& absolute);
// The absolute id under which the desktop would show a path: below the
// Desktop folder, below the home folder, or below the drive that holds it.
ItemIdList IdListFromPath(const QString& path);
// The id itself, or its nearest ancestor when the folder it names has gone
// (removed or replaced by a file). A folder that is there but cannot be
// read counts as there; virtual folders always are.
ItemIdList NearestExistingFolder(const ItemIdList& absolute);

class Folder {
 public:
  explicit Folder(ItemIdList absoluteId);
  static std::shared_ptr<Folder> Desktop();

  const ItemIdList& absoluteId() const { return absoluteId_; }
  FolderKind kind() const;

  // None when the folder cannot be read.
  std::optional<std::vector<IdElement>> enumObjects(unsigned enumFlags) const;
  QString displayNameOf(const ItemIdList& relative, unsigned nameFlags) const;
  // Only the bits asked for in `wanted` are worked out.
  unsigned attributesOf(const ItemIdList& relative, unsigned wanted) const;
  // Column 0: by kind (virtual folders first), then by name. Signed 16-bit.
  int16_t compareIds(std::span<const IdElement> a, std::span<const IdElement> b) const;
  SortKey sortKeyOf(const IdElement& element) const;
  // None for an item that cannot be opened as a folder.
  std::shared_ptr<Folder> bindToObject(const ItemIdList& relative) const;

  // Column headings; none past the last column.
  std::optional<ColumnHeading> headingOf(int column) const;
  unsigned defaultColumnState(int column) const;
  // The texts of columns first .. first + count - 1 for one item.
  QStringList detailsOf(const ItemIdList& relative, int first, int count) const;

  // The new element on success; none when refused.
  std::optional<IdElement> setNameOf(const ItemIdList& relative, const QString& newName) const;
  QIcon iconOf(const ItemIdList& relative, bool open) const;

 private:
  ItemIdList absoluteId_;
};

}  // namespace vkz::shell
