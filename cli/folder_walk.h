#pragma once
// The files that `vkz c -r` packs from a folder.
#include <functional>
#include <string>
#include <vector>

namespace vkz::cli {

// The regular files below `folder`, depth first, the entries of each folder
// in the byte order of their names. A link to a file counts as that file; a
// link to a folder is not followed (a loop would never end), and anything
// else (FIFO, device, socket, dangling link) is not read. `skipped` is told of
// each such entry and why. Raises "Cannot open file" for a folder that cannot
// be listed.
std::vector<std::string> FilesBelow(const std::string& folder,
                                    const std::function<void(const std::string& path, const char* why)>& skipped);

}  // namespace vkz::cli
