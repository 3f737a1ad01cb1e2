/*
 * Creates a unique folder under the system temporary folder with mkdtemp, lists its entries by
 * name in sorted order, and on destruction removes it with all it holds, ignoring any error there.
 */
#include "support/scratch_folder.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace vkz::test {

ScratchFolder::ScratchFolder() {
  std::string pattern = (fs::temp_directory_path() / "vkz-test-XXXXXX").string();
  // mkdtemp fills in the XXXXXX in place, so pattern holds the created path afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

std::vector<std::string> ScratchFolder::Names() const {
  std::vector<std::string> names;
  // A plain directory_iterator lists this level only, and it throws if the folder cannot be read.
  for (const auto& entry : fs::directory_iterator(path_)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace vkz::test
