#include "cli/input_removal.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/reports.h"

namespace vkz::cli {

InputRemoval::InputRemoval(const FileSystem& files, std::vector<std::string> paths)
    : files_(files), paths_(std::move(paths)) {
  for (const std::string& path : paths_) before_.push_back(files_.Stat(path));
}

bool InputRemoval::RemoveUnchanged(TerminalDisplay& display) const {
  // All looked at before the first removal: removing one name of a file with
  // two gives the file a new change time, and the other name would be kept.
  std::vector<bool> unchanged;
  for (size_t i = 0; i < paths_.size(); ++i)
    unchanged.push_back(before_[i].kind == FileKind::Regular && Unchanged(before_[i], files_.Stat(paths_[i])));
  bool allRemoved = true;
  for (size_t i = 0; i < paths_.size(); ++i) {
    if (!unchanged[i]) {
      Report(display, "\"" + paths_[i] + "\" tidak dihapus: file berubah sejak dimampatkan");
      allRemoved = false;
    } else if (::unlink(paths_[i].c_str()) != 0) {
      Report(display, "\"" + paths_[i] + "\" tidak dapat dihapus: " + std::strerror(errno));
      allRemoved = false;
    }
  }
  return allRemoved;
}

}  // namespace vkz::cli
