#pragma once
// A fresh folder under the system's temporary folder, removed with all it
// holds when the test is done with it.
#include <string>
#include <vector>

namespace vkz::test {

class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  // Names in the folder, sorted; temporary files included.
  std::vector<std::string> Names() const;

 private:
  std::string path_;
};

}  // namespace vkz::test
