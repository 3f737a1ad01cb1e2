#pragma once
// The outputs of PosixFileSystem: anonymous files (O_TMPFILE) linked into
// place when complete, where the file system allows it; elsewhere hidden
// named temporaries, registered for removal on an interrupt.
#include <memory>
#include <string>

#include "archive/file_system.h"

namespace vkz {

void CheckReplaceablePath(const std::string& path);
std::unique_ptr<OutputFile> CreateOutputFile(const std::string& path, bool anonymous);
std::unique_ptr<OutputGroup> CreateOutputGroup(const std::string& folder, bool anonymous);

}  // namespace vkz
