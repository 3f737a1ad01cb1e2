#pragma once
// The files that `vkz c -r` packs from a folder.
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace vkz::cli {

// What the walk learns of one name: the system's error number (0 when none)
// and, without one, what the name is.
struct Look {
  int error = 0;
  mode_t mode = 0;
  dev_t device = 0;
  ino_t inode = 0;
};

// The two questions the walk asks of the system, so that the tests can put
// any error of it in the walk's way.
class FolderReader {
 public:
  virtual ~FolderReader() = default;
  // The names in `folder` but "." and "..", in any order; the error number,
  // or 0.
  virtual int List(const std::string& folder, std::vector<std::string>& names) const = 0;
  // What `path` is, the link itself or (`follow`) what it points to.
  virtual Look Examine(const std::string& path, bool follow) const = 0;
};

// The reader of the running system.
const FolderReader& SystemFolders();

// Why an entry below the folder is not packed.
enum class Skipped {
  Link,          // a symbolic link, not followed
  DanglingLink,  // followed, it points nowhere
  NotRegular,    // a FIFO, a device or a socket
};

// The regular files below `folder`, depth first, the entries of each folder
// in the byte order of their names. Symbolic links are skipped unless
// `followLinks`; `skipped` is told of each entry left out. A name gone since
// its folder was listed is left out silently; any other error of the system,
// and a followed link back to a folder the walk is in, raise
// ErrorKind::Walk naming the path and the reason. One folder is open at a
// time, whatever the depth.
std::vector<std::string> FilesBelow(const std::string& folder, bool followLinks,
                                    const std::function<void(const std::string& path, Skipped why)>& skipped,
                                    const FolderReader& reader = SystemFolders());

}  // namespace vkz::cli
