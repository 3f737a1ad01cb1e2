#pragma once
// The stored names of an archive, indexed by file. An archive can list
// millions of files, so the names are packed into a few large blocks, each
// kept as its length byte followed by its bytes, with one pointer per name,
// instead of one allocation per name.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace vkz {

class StoredNames {
 public:
  void Reserve(size_t count) { starts_.reserve(count); }
  // Names longer than 255 bytes are cut, as a name block holds no more.
  void Add(std::string_view name);

  size_t size() const { return starts_.size(); }
  bool empty() const { return starts_.empty(); }
  std::string_view operator[](size_t index) const { return View(starts_[index]); }
  // Throws std::out_of_range past the last name.
  std::string_view at(size_t index) const { return View(starts_.at(index)); }

 private:
  static std::string_view View(const uint8_t* start) {
    return std::string_view(reinterpret_cast<const char*>(start + 1), start[0]);
  }

  std::vector<std::unique_ptr<uint8_t[]>> blocks_;
  size_t fill_ = 0;  // bytes used in the last block
  std::vector<const uint8_t*> starts_;
};

}  // namespace vkz
