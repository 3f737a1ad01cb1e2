/*
 * Wraps one shell namespace item as a parent item plus an id relative to it, and works out the
 * rest on demand. The absolute id, the bound folder interface and the detail texts are each
 * computed on first use and kept in mutable fields, each with its own flag. The holding folder is
 * the parent's folder interface, or the Desktop for a parentless item; names, attributes and
 * renames go through it. A successful rename clears every kept value, so the next call recomputes
 * from the new id.
 */
#include "ui/browser/t_shell_folder.h"

namespace vkz::browser {
namespace {

// Given as the name when the holding folder could not be bound.
constexpr const char* kNoParentFolder = "parentfolder = nil";

}  // namespace

TShellFolder::TShellFolder(std::shared_ptr<TShellFolder> parent, shell::ItemIdList relativeId)
    : relativeId_(std::move(relativeId)), parent_(std::move(parent)) {}

const shell::ItemIdList& TShellFolder::absoluteId() const {
  // Recursive through the parents: each ancestor builds and keeps its own absolute id first.
  if (!absoluteBuilt_) {
    absoluteBuilt_ = true;
    absoluteId_ = parent_ ? shell::Concat(parent_->absoluteId(), relativeId_) : relativeId_;
  }
  return absoluteId_;
}

const std::shared_ptr<TShellFolder>& TShellFolder::desktop() {
  // A function-local static, so it is built once, even with calls from several threads, and lives
  // until exit.
  static const std::shared_ptr<TShellFolder> item = [] {
    auto made = std::make_shared<TShellFolder>(nullptr, shell::ItemIdList{});
    made->folder_ = shell::Folder::Desktop();
    made->folderBound_ = true;
    return made;
  }();
  return item;
}

std::shared_ptr<TShellFolder> TShellFolder::fromAbsoluteId(const shell::ItemIdList& absoluteId) {
  // An empty id gives a new parentless item, not the shared Desktop item; its shellFolder still
  // resolves to the Desktop.
  if (absoluteId.empty()) return std::make_shared<TShellFolder>(nullptr, shell::ItemIdList{});
  return std::make_shared<TShellFolder>(desktop(), absoluteId);
}

const shell::Folder* TShellFolder::holdingFolder() const {
  if (!parent_) return shell::Folder::Desktop().get();
  // Null when the parent is a file or its bind failed; every caller here checks for that.
  return parent_->shellFolder().get();
}

std::shared_ptr<shell::Folder> TShellFolder::shellFolder() const {
  if (!folderBound_) {
    // Set before binding, so a bind that fails yields null and is not tried again until a rename
    // clears the flag.
    folderBound_ = true;
    if (absoluteId().empty()) {
      folder_ = shell::Folder::Desktop();
    } else if (const shell::Folder* holder = holdingFolder()) {
      folder_ = holder->bindToObject(relativeId_);
    } else {
      folder_ = shell::Folder::Desktop()->bindToObject(absoluteId());
    }
  }
  return folder_;
}

std::shared_ptr<shell::Folder> TShellFolder::detailsProvider() const { return shellFolder(); }

QString TShellFolder::inFolderName() const {
  if (!parent_) return shell::Folder::Desktop()->displayNameOf(relativeId_, shell::kNameInFolder);
  const shell::Folder* holder = holdingFolder();
  if (!holder) return QString::fromLatin1(kNoParentFolder);
  return holder->displayNameOf(relativeId_, shell::kNameInFolder);
}

QString TShellFolder::parsingPath() const {
  const shell::Folder& desktop = *shell::Folder::Desktop();
  const QString path = desktop.displayNameOf(absoluteId(), shell::kNameForParsing);
  // A parsing name beginning with "::{" is answered with the normal name instead.
  if (path.startsWith(QLatin1String("::{"))) return desktop.displayNameOf(absoluteId(), shell::kNameNormal);
  return path;
}

QString TShellFolder::normalName() const {
  return shell::Folder::Desktop()->displayNameOf(absoluteId(), shell::kNameNormal);
}

bool TShellFolder::isFolder() const { return attributes(shell::kAttrFolder) & shell::kAttrFolder; }

unsigned TShellFolder::attributes(unsigned wanted) const {
  const shell::Folder* holder = holdingFolder();
  if (!holder) return 0;
  return holder->attributesOf(relativeId_, wanted);
}

QIcon TShellFolder::icon(bool open) const { return shell::Folder::Desktop()->iconOf(absoluteId(), open); }

const QStringList& TShellFolder::detailTexts(int count) const {
  // The count of the first call fixes the list and later counts are ignored; with no provider or a
  // count of 0 it stays empty but counts as fetched.
  if (!detailsFetched_) {
    detailsFetched_ = true;
    const std::shared_ptr<shell::Folder> provider = parent_ ? parent_->detailsProvider() : nullptr;
    if (provider && count > 0) detailTexts_ = provider->detailsOf(relativeId_, 1, count);
  }
  return detailTexts_;
}

QString TShellFolder::detailText(int column, int count) const {
  if (column < 1 || column > count) return QString();
  // value gives an empty string for a column past the end of the kept list.
  if (detailsFetched_) return detailTexts_.value(column - 1);
  const std::shared_ptr<shell::Folder> provider = parent_ ? parent_->detailsProvider() : nullptr;
  return provider ? provider->detailsOf(relativeId_, column, 1).value(0) : QString();
}

TShellFolder::RenameResult TShellFolder::rename(const QString& newName) {
  const shell::Folder* holder = holdingFolder();
  if (!holder || relativeId_.empty()) return RenameResult::NotRenamable;
  if (!(holder->attributesOf(relativeId_, shell::kAttrCanRename) & shell::kAttrCanRename)) {
    return RenameResult::NotRenamable;
  }
  // setNameOf gives the new last id element, or nothing when the shell refused.
  const auto renamed = holder->setNameOf(relativeId_, newName);
  if (!renamed) return RenameResult::Refused;
  relativeId_.back() = *renamed;
  // Every kept value came from the old id, so all are dropped and rebuilt on next use.
  absoluteBuilt_ = false;
  folderBound_ = false;
  folder_.reset();
  detailsFetched_ = false;
  detailTexts_.clear();
  return RenameResult::Renamed;
}

bool SameFolder(std::span<const shell::IdElement> a, std::span<const shell::IdElement> b) {
  return shell::Folder::Desktop()->compareIds(a, b) == 0;
}

}  // namespace vkz::browser
