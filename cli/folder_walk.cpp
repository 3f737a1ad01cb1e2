/*
 * Collects the regular files below a folder, depth first, through a FolderReader that lists
 * folders and looks at names. Walk keeps a stack of the device and inode of each folder it is
 * inside, to refuse a followed link back to one of them; entries left out are passed to the
 * caller's callback, names gone since their listing are passed over, and any other system error
 * raises a Walk error that names the path.
 */
#include "cli/folder_walk.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "archive/file_system.h"
#include "core/errors.h"

namespace vkz::cli {
namespace {

class PosixFolderReader : public FolderReader {
 public:
  int List(const std::string& folder, std::vector<std::string>& names) const override {
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) return errno;
    // Cleared so that the end of the listing, where readdir returns null and leaves errno alone,
    // can be told apart from a read error.
    errno = 0;
    while (const dirent* entry = ::readdir(listing)) {
      const char* name = entry->d_name;
      if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) names.emplace_back(name);
    }
    // Taken before closedir, which could change errno.
    const int error = errno;
    ::closedir(listing);
    return error;
  }

  Look Examine(const std::string& path, bool follow) const override {
    struct stat st {};
    if ((follow ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) != 0) return {errno};
    return {0, st.st_mode, st.st_dev, st.st_ino};
  }
};

[[noreturn]] void Refuse(const std::string& text, const std::string& path, int error) {
  const std::string reason = std::strerror(error);
  throw VkzError(ErrorKind::Walk, text + reason + ". Pemampatan dibatalkan", path, reason);
}

class Walk {
 public:
  Walk(bool followLinks, const std::function<void(const std::string&, Skipped)>& skipped, const FolderReader& reader)
      : followLinks_(followLinks), skipped_(skipped), reader_(reader) {}

  void Folder(const std::string& folder, const Look& look) {
    // Under -L a link from a/b to a gives a folder with the same device and inode as one on the
    // path, and the walk stops there rather than loop.
    for (const Look& above : path_)
      if (above.device == look.device && above.inode == look.inode)
        Refuse("\"" + folder + "\" menunjuk kembali ke folder di atasnya: ", folder, ELOOP);
    // The names are read whole and the folder closed before going down, so
    // that the open folders do not grow with the depth.
    std::vector<std::string> names;
    const int error = reader_.List(folder, names);
    if (error == ENOENT) return;  // gone since its own folder was listed
    if (error != 0) Refuse("Isi folder \"" + folder + "\" tidak dapat dibaca: ", folder, error);
    std::sort(names.begin(), names.end());
    // The folder stays on the path while its entries are walked, and only then.
    path_.push_back(look);
    for (const std::string& name : names) Entry(PathInFolder(folder, name));
    path_.pop_back();
  }

  std::vector<std::string> files;

 private:
  void Entry(const std::string& path) {
    Look look = reader_.Examine(path, false);
    // A name that cannot be looked at has mode 0 and falls through to the error checks below, with
    // its error.
    if (S_ISLNK(look.mode) && look.error == 0) {
      if (!followLinks_) return skipped_(path, Skipped::Link);
      look = reader_.Examine(path, true);
      // Only a missing target counts as dangling; any other error of the followed look is refused
      // below.
      if (look.error == ENOENT) return skipped_(path, Skipped::DanglingLink);
    }
    if (look.error == ENOENT) return;  // gone since the listing
    if (look.error != 0) Refuse("\"" + path + "\" tidak dapat diperiksa: ", path, look.error);
    if (S_ISDIR(look.mode))
      Folder(path, look);
    else if (S_ISREG(look.mode))
      files.push_back(path);
    else
      skipped_(path, Skipped::NotRegular);
  }

  const bool followLinks_;
  const std::function<void(const std::string&, Skipped)>& skipped_;
  const FolderReader& reader_;
  std::vector<Look> path_;  // the folders the walk is in, from the top
};

}  // namespace

const FolderReader& SystemFolders() {
  static const PosixFolderReader reader;
  return reader;
}

std::vector<std::string> FilesBelow(const std::string& folder, bool followLinks,
                                    const std::function<void(const std::string& path, Skipped why)>& skipped,
                                    const FolderReader& reader) {
  Walk walk(followLinks, skipped, reader);
  // The folder itself was named by the user: a link to it is followed.
  const Look look = reader.Examine(folder, true);
  if (look.error != 0) Refuse("\"" + folder + "\" tidak dapat diperiksa: ", folder, look.error);
  walk.Folder(folder, look);
  return std::move(walk.files);
}

}  // namespace vkz::cli
