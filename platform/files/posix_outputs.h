#pragma once
// The outputs of PosixFileSystem: anonymous files (O_TMPFILE) linked into
// place when complete, where the file system allows it; elsewhere hidden
// named temporaries, registered for removal on an interrupt.
#include <memory>
#include <string>

#include "archive/file_system.h"

namespace vkz {

// Without `replace`, an existing final name is refused with OutputExistsError:
// when checked, and again when the output is put in place, by a link or a
// rename that fails rather than replace (no window between a check and a
// rename).
void CheckReplaceablePath(const std::string& path, bool replace);
std::unique_ptr<OutputFile> CreateOutputFile(const std::string& path, bool anonymous, bool replace);
std::unique_ptr<OutputGroup> CreateOutputGroup(const std::string& folder, bool anonymous, bool replace);

}  // namespace vkz
