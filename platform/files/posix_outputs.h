#pragma once
// The outputs of PosixFileSystem: anonymous files (O_TMPFILE) linked into
// place when complete, where the file system allows it; elsewhere hidden
// named temporaries, registered for removal on an interrupt. A group's files
// wait in a hidden folder of its own and go into place together or not at all.
#include <memory>
#include <string>

#include "archive/file_system.h"

namespace vkz {

struct OutputOptions {
  // False always uses named temporaries, as on a file system without O_TMPFILE.
  bool anonymous = true;
  // Without it, an existing final name is refused with OutputExistsError:
  // when checked, and again when the output is put in place, by a link or a
  // rename that fails rather than replace (no window between a check and a
  // rename).
  bool replace = true;
  // Data and names reach the disk before the outputs are reported in place.
  bool sync = true;
};

void CheckReplaceablePath(const std::string& path, bool replace);
std::unique_ptr<OutputFile> CreateOutputFile(const std::string& path, const OutputOptions& options);
std::unique_ptr<OutputGroup> CreateOutputGroup(const std::string& folder, const OutputOptions& options);

}  // namespace vkz
