#pragma once
// The files a compression packs, in order: each a path that messages name
// and the run opens, and the name it is stored under. A run may pack a
// million files, so the texts are packed into a few large blocks, with one
// small entry a file, instead of two strings and their allocations a file.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "archive/file_system.h"

namespace vkz {

class PackInputs {
 public:
  // For an input the caller holds already (the copy of standard input): a
  // reader from its start, asked for anew by each pass; its path is then
  // never opened.
  using Opener = std::function<std::unique_ptr<InputFile>()>;

  void Reserve(size_t count) { entries_.reserve(count); }
  void Add(std::string_view path, std::string_view storedName, Opener open = {});

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  std::string_view Path(size_t i) const { return {entries_[i].path, entries_[i].pathLength}; }
  std::string_view StoredName(size_t i) const {
    return {entries_[i].path + entries_[i].pathLength, entries_[i].nameLength};
  }
  // The input's own reader, or nullptr when the run opens its path.
  const Opener* OpenerOf(size_t i) const;

 private:
  struct Entry {
    const char* path;  // the stored name follows it
    uint32_t pathLength;
    uint32_t nameLength;
  };

  const char* Keep(std::string_view path, std::string_view storedName);

  std::vector<std::unique_ptr<char[]>> blocks_;
  size_t fill_ = 0;  // bytes used in the last block
  size_t blockSize_ = 0;
  std::vector<Entry> entries_;
  std::vector<std::pair<size_t, Opener>> openers_;  // by input, in input order
};

}  // namespace vkz
