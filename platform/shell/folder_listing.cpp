/*
 * Lists a folder's entries through one directory stream, which DirectoryReader owns and closes
 * when it goes out of scope. The d_type from readdir settles most entries. Only links and entries
 * of unknown type are checked with fstatat, which follows links, so a link to a folder counts as a
 * folder.
 */
#include "platform/shell/folder_listing.h"

#include "platform/shell/file_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace vkz::shell {
namespace {

class DirectoryReader {
 public:
  explicit DirectoryReader(const QString& path) : dir_(opendir(EncodeFileName(path).constData())) {}
  ~DirectoryReader() {
    if (dir_) closedir(dir_);
  }
  DirectoryReader(const DirectoryReader&) = delete;
  DirectoryReader& operator=(const DirectoryReader&) = delete;

  bool isOpen() const { return dir_ != nullptr; }
  dirent* next() { return readdir(dir_); }

  bool isFolder(const dirent* entry) const {
    if (entry->d_type == DT_DIR) return true;
    if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) return false;
    struct stat info {};
    // The stat is taken relative to the open stream's descriptor with flags 0, so it follows
    // links; a broken link fails here and counts as a non-folder.
    return fstatat(dirfd(dir_), entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
  }

 private:
  DIR* dir_;
};

bool IsDotOrDotDot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

}  // namespace

bool IsHiddenName(const QString& name) { return name.startsWith(QLatin1Char('.')); }

std::optional<std::vector<IdElement>> ListFolder(const QString& path, unsigned enumFlags) {
  DirectoryReader reader(path);
  if (!reader.isOpen()) return std::nullopt;
  std::vector<IdElement> entries;
  while (const dirent* entry = reader.next()) {
    if (IsDotOrDotDot(entry->d_name)) continue;
    // Names starting with '.' are dropped unless kEnumHidden is set; '.' and '..' are always
    // dropped, by the check above.
    if (entry->d_name[0] == '.' && !(enumFlags & kEnumHidden)) continue;
    const bool folder = reader.isFolder(entry);
    // Each entry needs the flag for its own kind, so with only kEnumFolders set every non-folder
    // is dropped.
    if (!(enumFlags & (folder ? kEnumFolders : kEnumNonFolders))) continue;
    entries.push_back(IdElement{IdKind::Entry, folder, DecodeFileName(entry->d_name)});
  }
  return entries;
}

bool HasVisibleSubfolder(const QString& path) {
  DirectoryReader reader(path);
  if (!reader.isOpen()) return false;
  while (const dirent* entry = reader.next()) {
    // Hidden names are skipped before the folder test, so they cost no stat.
    if (entry->d_name[0] != '.' && reader.isFolder(entry)) return true;
  }
  return false;
}

}  // namespace vkz::shell
