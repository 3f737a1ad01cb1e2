#pragma once
// The listed files' bytes, kept from the first pass of a compression for
// the second, which then codes them from memory instead of opening and
// reading them again. Small files are kept whole, in list order, as long as
// they fit the budget; larger files, and the files after that, are read
// again: for them the opening is a small part of the reading, and memory
// first touched costs more than reading the file again from the system's
// cache does.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/tuning.h"

namespace vkz {

class FirstPassCache {
 public:
  // The largest file kept.
  static constexpr int64_t kLargestKept = tuning::kLargestKeptFile;

  FirstPassCache(int64_t budget, size_t files) : left_(budget), bytes_(files, nullptr) {}

  // Room for the `size` bytes of file `file` and one more, or nullptr when
  // they do not fit what is left of the budget.
  uint8_t* Reserve(size_t file, int64_t size);
  // The kept bytes of `file`, or nullptr.
  const uint8_t* Bytes(size_t file) const { return bytes_[file]; }

 private:
  int64_t left_;
  // The kept files lie one after the other in a few large blocks: an
  // allocation of its own for each would cost small files more than their
  // bytes.
  std::vector<std::unique_ptr<uint8_t[]>> blocks_;
  size_t fill_ = 0;  // bytes used in the last block
  std::vector<uint8_t*> bytes_;
};

}  // namespace vkz
