#pragma once
// c --files-from=DAFTAR: the paths to pack, read from a file or from standard
// input ("-"), one a line, or with -0 each ended by NUL, as find -print0
// writes them. Empty entries are passed over.
#include <string>
#include <vector>

namespace vkz::cli {

std::vector<std::string> ReadFileList(const std::string& source, bool nullTerminated);

// The entries of a list's bytes.
std::vector<std::string> SplitFileList(const std::string& bytes, bool nullTerminated, const std::string& source);

}  // namespace vkz::cli
