/*
 * Implements the shell namespace's folders over item id lists: the Desktop root, the virtual
 * Computer, and file-system folders. A Folder holds only its absolute id. Each call joins that id
 * with a relative one and decides from the last element's kind what the item is, building a real
 * path with PathOf only when the file system is needed. IdListFromPath goes the other way, from a
 * path to an id rooted at the Desktop, Home or a drive. Listing, icons and column texts come from
 * helpers in other files.
 */
#include "platform/shell/shell_folder.h"

#include "platform/shell/entry_facts.h"
#include "platform/shell/file_names.h"
#include "platform/shell/folder_listing.h"
#include "platform/shell/item_icons.h"
#include "platform/shell/known_places.h"
#include "platform/shell/mounted_drives.h"
#include "platform/shell/shared_folders.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <cerrno>

namespace vkz::shell {
namespace {

// The rank is the enum's order, so ids of different kinds sort Computer, Home, Drive, Entry;
// reordering IdKind changes the order of Desktop items.
int RankOf(IdKind kind) { return static_cast<int>(kind); }

int16_t CompareElements(const IdElement& a, const IdElement& b) {
  if (a.kind != b.kind) return RankOf(a.kind) < RankOf(b.kind) ? -1 : 1;
  return CompareNames(a.text, b.text);
}

// Rejects names that could not be a single entry of the folder: empty, ".", "..", or anything
// containing '/' or NUL.
bool IsUsableName(const QString& name) {
  return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
         !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

// Never replaces an existing entry, which plain rename() would do silently.
bool RenameNoReplace(const QString& from, const QString& to) {
  const QByteArray source = EncodeFileName(from);
  const QByteArray target = EncodeFileName(to);
  if (renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  // EINVAL or ENOSYS mean the kernel or file system lacks the no-replace flag; any other error is
  // a real failure.
  if (errno != EINVAL && errno != ENOSYS) return false;
  struct stat existing {};
  // Without the flag, an existing target blocks the rename, and lstat also catches a dangling link
  // because it does not follow it.
  if (lstat(target.constData(), &existing) == 0) return false;
  return rename(source.constData(), target.constData()) == 0;
}

bool ParentIsWritable(const QString& path) {
  // Renaming or deleting needs write and search rights on the parent folder, not on the entry
  // itself.
  return access(EncodeFileName(ParentPath(path)).constData(), W_OK | X_OK) == 0;
}

// The path is worked out only for the bits that need the file system.
unsigned EntryAttributes(const ItemIdList& full, unsigned wanted) {
  // The caller passes a non-empty id whose last element is an Entry.
  const IdElement& entry = full.back();
  unsigned attributes = kAttrFileSystem;
  // The folder and hidden bits come from the id alone, with no file-system call.
  if (entry.folderHint) attributes |= kAttrFolder;
  if (IsHiddenName(entry.text)) attributes |= kAttrHidden;
  // Only rename and delete, and for folders subfolder and share, need the disk; other requested
  // bits are dropped, and if none remain, the path is never built.
  wanted &= kAttrCanRename | kAttrCanDelete | (entry.folderHint ? kAttrHasSubfolder | kAttrShare : 0u);
  if (!wanted) return attributes;
  const QString path = PathOf(full);
  // Both bits follow one parent check: a writable parent allows renaming and deleting alike.
  if ((wanted & (kAttrCanRename | kAttrCanDelete)) && ParentIsWritable(path)) {
    attributes |= kAttrCanRename | kAttrCanDelete;
  }
  if (entry.folderHint && (wanted & kAttrHasSubfolder) && HasVisibleSubfolder(path)) {
    attributes |= kAttrHasSubfolder;
  }
  if (entry.folderHint && (wanted & kAttrShare) && IsSharedFolder(path)) attributes |= kAttrShare;
  return attributes;
}

// Only an answer that the name is not there, or is no folder, counts: a
// folder behind a path we may not search is still there.
bool FolderHasGone(const QString& path) {
  struct stat info {};
  if (stat(EncodeFileName(path).constData(), &info) == 0) return !S_ISDIR(info.st_mode);
  // EACCES, for example, leaves the folder counted as still there.
  return errno == ENOENT || errno == ENOTDIR;
}

unsigned PlaceAttributes(const QString& path, unsigned wanted) {
  // Home and drives are always file-system folders; only the costly bits depend on what is wanted.
  unsigned attributes = kAttrFolder | kAttrFileSystem;
  if ((wanted & kAttrHasSubfolder) && HasVisibleSubfolder(path)) attributes |= kAttrHasSubfolder;
  if ((wanted & kAttrShare) && IsSharedFolder(path)) attributes |= kAttrShare;
  return attributes;
}

}  // namespace

int16_t CompareSortKeys(const SortKey& a, const SortKey& b) {
  if (a.rank != b.rank) return a.rank < b.rank ? -1 : 1;
  return CompareNameKeys(a.name, b.name);
}

QString PathOf(const ItemIdList& absolute) {
  // Only the Desktop's own items start from the desktop folder.
  QString path = absolute.empty() || absolute.front().kind == IdKind::Entry ? DesktopFolder() : QString();
  // [Computer, Drive "/mnt/usb", Entry "a"] gives "/mnt/usb/a", [Entry "x"] gives the desktop
  // folder joined with "x", and [Computer] alone stays empty.
  for (const IdElement& element : absolute) {
    switch (element.kind) {
      case IdKind::Computer: path.clear(); break;
      case IdKind::Home:
      case IdKind::Drive: path = element.text; break;
      case IdKind::Entry: path = JoinPath(path, element.text); break;
    }
  }
  return path;
}

ItemIdList IdListFromPath(const QString& rawPath) {
  const QString path = QDir::cleanPath(rawPath);
  const QString desktop = DesktopFolder();
  const QString home = HomeFolder();
  ItemIdList id;
  QString base;
  // Paths under a separate desktop folder become Desktop entries with no leading element; when the
  // desktop is the home folder, this branch is skipped so that home paths get a Home element.
  if (desktop != home && (path == desktop || path.startsWith(desktop + QLatin1Char('/')))) {
    base = desktop;
  } else if (path == home || path.startsWith(home + QLatin1Char('/'))) {
    base = home;
    id.push_back(IdElement{IdKind::Home, true, home});
  } else {
    base = QStringLiteral("/");
    for (const QString& drive : MountedDrives()) {
      const QString prefix = drive.endsWith(QLatin1Char('/')) ? drive : drive + QLatin1Char('/');
      // The longest mount point holding the path wins: "/mnt/usb/a" picks "/mnt/usb" over "/".
      if ((path == drive || path.startsWith(prefix)) && drive.size() > base.size()) base = drive;
    }
    id.push_back(IdElement{IdKind::Computer, true, QString()});
    id.push_back(IdElement{IdKind::Drive, true, base});
  }
  QString walked = base;
  // The rest of the path after the base is split into names; each element's folder hint is asked
  // of IsFolderPath on the path walked so far.
  for (const QString& name : path.mid(base.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    walked = JoinPath(walked, name);
    id.push_back(IdElement{IdKind::Entry, IsFolderPath(walked), name});
  }
  return id;
}

ItemIdList NearestExistingFolder(const ItemIdList& absolute) {
  size_t kept = absolute.size();
  // Trailing elements are dropped only while their path is surely gone; this stops at a folder
  // that exists or cannot be searched, at a virtual element with an empty path, or at the Desktop.
  while (kept > 0) {
    const QString path = PathOf(ItemIdList(absolute.begin(), absolute.begin() + ptrdiff_t(kept)));
    if (path.isEmpty() || !FolderHasGone(path)) break;
    --kept;
  }
  return ItemIdList(absolute.begin(), absolute.begin() + ptrdiff_t(kept));
}

Folder::Folder(ItemIdList absoluteId) : absoluteId_(std::move(absoluteId)) {}

std::shared_ptr<Folder> Folder::Desktop() {
  // Every caller shares one Desktop folder; its empty absolute id makes it the root that can
  // answer for any absolute id.
  static const std::shared_ptr<Folder> desktop = std::make_shared<Folder>(ItemIdList{});
  return desktop;
}

FolderKind Folder::kind() const {
  if (absoluteId_.empty()) return FolderKind::Desktop;
  // A folder whose id ends in Home or Drive counts as file system; only an id ending in Computer
  // is virtual.
  if (absoluteId_.back().kind == IdKind::Computer) return FolderKind::Computer;
  return FolderKind::FileSystem;
}

std::optional<std::vector<IdElement>> Folder::enumObjects(unsigned enumFlags) const {
  std::vector<IdElement> items;
  switch (kind()) {
    case FolderKind::Computer:
      if (enumFlags & kEnumFolders) {
        // Computer lists only drives, and only when folders are asked for.
        for (const QString& drive : MountedDrives()) items.push_back(IdElement{IdKind::Drive, true, drive});
      }
      return items;
    case FolderKind::Desktop: {
      if (enumFlags & kEnumFolders) {
        items.push_back(IdElement{IdKind::Computer, true, QString()});
        items.push_back(IdElement{IdKind::Home, true, HomeFolder()});
      }
      // With no separate desktop folder, the Desktop shows just Computer and Home, and the home
      // files appear only under Home.
      if (DesktopFolder() == HomeFolder()) return items;
      const auto desktopItems = ListFolder(DesktopFolder(), enumFlags);
      // A failed desktop listing leaves the virtual items in place instead of failing the whole
      // Desktop.
      if (desktopItems) items.insert(items.end(), desktopItems->begin(), desktopItems->end());
      return items;
    }
    case FolderKind::FileSystem: break;
  }
  // A file-system folder returns ListFolder's result as is, so an unreadable folder can give
  // nullopt.
  return ListFolder(PathOf(absoluteId_), enumFlags);
}

QString Folder::displayNameOf(const ItemIdList& relative, unsigned nameFlags) const {
  // A parsing name is given only when kNameInFolder is not also set; the in-folder name wins.
  const bool parsing = (nameFlags & kNameForParsing) && !(nameFlags & kNameInFolder);
  // The whole id is joined only for a path; a name needs the last element.
  const ItemIdList full = parsing || relative.empty() ? Concat(absoluteId_, relative) : ItemIdList{};
  // The Desktop root is named "Desktop", and its parsing name is the desktop folder's path.
  if (relative.empty() && full.empty()) return parsing ? DesktopFolder() : QString::fromLatin1(kDesktopName);
  const IdElement& last = relative.empty() ? full.back() : relative.back();
  switch (last.kind) {
    // Computer's parsing name is the id string, which PropertiesOf recognizes by its "::{" start.
    case IdKind::Computer: return QString::fromLatin1(parsing ? kComputerParsingName : kComputerName);
    // Home shows as the user's name but parses as the home path.
    case IdKind::Home: return parsing ? last.text : UserName();
    case IdKind::Drive: return last.text;
    case IdKind::Entry: return parsing ? PathOf(full) : last.text;
  }
  return {};
}

unsigned Folder::attributesOf(const ItemIdList& relative, unsigned wanted) const {
  const ItemIdList full = Concat(absoluteId_, relative);
  // The Desktop root always reports that it has subfolders, since it holds at least Computer and
  // Home.
  if (full.empty()) return kAttrFolder | kAttrFileSystem | kAttrHasSubfolder;
  const IdElement& last = full.back();
  switch (last.kind) {
    case IdKind::Computer: return kAttrFolder | kAttrHasSubfolder;
    case IdKind::Home:
    case IdKind::Drive: return PlaceAttributes(last.text, wanted);
    case IdKind::Entry: return EntryAttributes(full, wanted);
  }
  return 0;
}

int16_t Folder::compareIds(std::span<const IdElement> a, std::span<const IdElement> b) const {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    if (const int16_t order = CompareElements(a[i], b[i]); order != 0) return order;
  }
  if (a.size() == b.size()) return 0;
  // When all shared elements are equal, an id that is a prefix of the other sorts first.
  return a.size() < b.size() ? -1 : 1;
}

SortKey Folder::sortKeyOf(const IdElement& element) const {
  // The key pairs the kind's rank with a precomputed name key, so CompareSortKeys orders one
  // element just as CompareElements does.
  return SortKey{RankOf(element.kind), MakeNameKey(element.text)};
}

std::shared_ptr<Folder> Folder::bindToObject(const ItemIdList& relative) const {
  ItemIdList full = Concat(absoluteId_, relative);
  // Binding refuses an entry that is no folder now, checked on the current path rather than by its
  // folder hint.
  if (!full.empty() && full.back().kind == IdKind::Entry && !IsFolderPath(PathOf(full))) return nullptr;
  return std::make_shared<Folder>(std::move(full));
}

std::optional<ColumnHeading> Folder::headingOf(int column) const { return ColumnHeadingOf(kind(), column); }

unsigned Folder::defaultColumnState(int column) const { return ColumnStateOf(kind(), column); }

QStringList Folder::detailsOf(const ItemIdList& relative, int first, int count) const {
  return ItemDetailTexts(kind(), Concat(absoluteId_, relative), first, count);
}

std::optional<IdElement> Folder::setNameOf(const ItemIdList& relative, const QString& newName) const {
  const ItemIdList full = Concat(absoluteId_, relative);
  // Only entries can be renamed; Home, Drive, Computer and the Desktop itself give nullopt.
  if (full.empty() || full.back().kind != IdKind::Entry || !IsUsableName(newName)) return std::nullopt;
  const QString from = PathOf(full);
  // The new name stays in the same parent folder.
  const QString to = JoinPath(ParentPath(from), newName);
  if (!RenameNoReplace(from, to)) return std::nullopt;
  // The returned element keeps the old folder hint, since a rename does not change what the entry
  // is.
  return IdElement{IdKind::Entry, full.back().folderHint, newName};
}

QIcon Folder::iconOf(const ItemIdList& relative, bool open) const {
  return ItemIcon(Concat(absoluteId_, relative), open);
}

}  // namespace vkz::shell
