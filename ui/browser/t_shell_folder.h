#pragma once
// One item of the shell namespace behind a list row, a tree node or a combo
// entry. The row, node or entry owns its item; an item keeps the item of its
// holding folder alive (the Desktop item holds items built straight from an
// absolute id).
#include "platform/shell/item_id.h"
#include "platform/shell/shell_folder.h"

#include <QIcon>
#include <QString>
#include <QStringList>
#include <memory>
#include <span>

namespace vkz::browser {

class TShellFolder {
 public:
  // An item of `parent`, with its id relative to that folder.
  TShellFolder(std::shared_ptr<TShellFolder> parent, shell::ItemIdList relativeId);

  // The one Desktop item, built on first use and freed at exit.
  static const std::shared_ptr<TShellFolder>& desktop();
  // An item built straight from an absolute id; its parent is the Desktop item.
  static std::shared_ptr<TShellFolder> fromAbsoluteId(const shell::ItemIdList& absoluteId);

  const shell::ItemIdList& relativeId() const { return relativeId_; }
  const shell::ItemIdList& absoluteId() const;
  const std::shared_ptr<TShellFolder>& parent() const { return parent_; }

  // The item's own folder interface, bound through the holding folder on
  // first need; none for a file.
  std::shared_ptr<shell::Folder> shellFolder() const;
  // The folder interface that gives column headings and the detail texts of
  // this folder's items; looked up once and kept.
  std::shared_ptr<shell::Folder> detailsProvider() const;

  QString inFolderName() const;
  // The full path, or the plain name of a virtual item.
  QString parsingPath() const;
  // The name the shell shows outside any folder (the tree's top node).
  QString normalName() const;
  bool isFolder() const;
  unsigned attributes(unsigned wanted) const;
  QIcon icon(bool open) const;

  // Texts of detail columns 1 .. count, fetched from the holding folder's
  // details provider on the first request and then reused.
  const QStringList& detailTexts(int count) const;
  // The text of one of those columns: the kept one once they have been
  // fetched, else that column alone, asked of the provider and not kept.
  QString detailText(int column, int count) const;

  enum class RenameResult { NotRenamable, Renamed, Refused };
  // Renames through the holding folder when the shell marks the item
  // renamable; the item then takes its new ids.
  RenameResult rename(const QString& newName);

 private:
  const shell::Folder* holdingFolder() const;

  shell::ItemIdList relativeId_;
  // Built on first need: most rows of a large folder never need theirs.
  mutable shell::ItemIdList absoluteId_;
  mutable bool absoluteBuilt_ = false;
  std::shared_ptr<TShellFolder> parent_;
  mutable std::shared_ptr<shell::Folder> folder_;
  mutable bool folderBound_ = false;
  mutable QStringList detailTexts_;
  mutable bool detailsFetched_ = false;
};

// The Desktop's comparison of two absolute ids: 0 means the same folder.
bool SameFolder(std::span<const shell::IdElement> a, std::span<const shell::IdElement> b);
// The first `depth` elements of an absolute id: the id of an ancestor.
inline std::span<const shell::IdElement> Ancestor(const shell::ItemIdList& id, size_t depth) {
  return std::span<const shell::IdElement>(id).first(depth);
}

}  // namespace vkz::browser
