#include "cli/folder_walk.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "archive/error_texts.h"
#include "archive/file_system.h"
#include "core/errors.h"

namespace vkz::cli {
namespace {

std::vector<std::string> SortedNames(const std::string& folder) {
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) throw VkzError(CannotOpenText(folder, std::strerror(errno)));
  std::vector<std::string> names;
  errno = 0;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  const int error = errno;
  ::closedir(listing);
  if (error != 0) throw VkzError(CannotOpenText(folder, std::strerror(error)));
  std::sort(names.begin(), names.end());
  return names;
}

void Walk(const std::string& folder, std::vector<std::string>& files,
          const std::function<void(const std::string&, const char*)>& skipped) {
  for (const std::string& name : SortedNames(folder)) {
    const std::string path = PathInFolder(folder, name);
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) continue;  // gone since the listing
    if (S_ISDIR(st.st_mode)) {
      Walk(path, files, skipped);
      continue;
    }
    const bool link = S_ISLNK(st.st_mode);
    if (link && ::stat(path.c_str(), &st) != 0) {
      skipped(path, "tautan yang tidak menunjuk ke mana pun");
    } else if (S_ISREG(st.st_mode)) {
      files.push_back(path);
    } else if (S_ISDIR(st.st_mode)) {
      skipped(path, "tautan ke folder tidak diikuti");
    } else {
      skipped(path, "bukan file biasa (FIFO, perangkat atau soket)");
    }
  }
}

}  // namespace

std::vector<std::string> FilesBelow(const std::string& folder,
                                    const std::function<void(const std::string& path, const char* why)>& skipped) {
  std::vector<std::string> files;
  Walk(folder, files, skipped);
  return files;
}

}  // namespace vkz::cli
