#pragma once
// c --rm: the inputs go once the archive holds them, and only those that are
// still the files the run read. The engine compares its two passes; what
// happens after its last look is seen here, by a look before the run and one
// after it.
#include <string>
#include <vector>

#include "archive/file_system.h"
#include "cli/terminal_display.h"

namespace vkz::cli {

class InputRemoval {
 public:
  // Looks at each path now, before the run.
  InputRemoval(const FileSystem& files, std::vector<std::string> paths);

  // After a complete, synced archive: removes each input that is as it was
  // before the run, and names each other one on standard error. False when
  // any was kept.
  bool RemoveUnchanged(TerminalDisplay& display) const;

 private:
  const FileSystem& files_;
  std::vector<std::string> paths_;
  std::vector<FileInfo> before_;
};

}  // namespace vkz::cli
