#include "archive/first_pass_cache.h"

namespace vkz {
namespace {

// Holds a few hundred of the largest files kept; a file that does not fit
// what is left of a block leaves that room unused.
constexpr size_t kKeptBlockBytes = size_t{1} << 20;
static_assert(FirstPassCache::kLargestKept + 1 <= static_cast<int64_t>(kKeptBlockBytes));

}  // namespace

uint8_t* FirstPassCache::Reserve(size_t file, int64_t size) {
  if (size < 0 || size > kLargestKept || size > left_) return nullptr;
  left_ -= size;
  // One byte more: the read that finds the end asks for it.
  const size_t room = static_cast<size_t>(size) + 1;
  if (blocks_.empty() || kKeptBlockBytes - fill_ < room) {
    blocks_.emplace_back(new uint8_t[kKeptBlockBytes]);
    fill_ = 0;
  }
  bytes_[file] = blocks_.back().get() + fill_;
  fill_ += room;
  return bytes_[file];
}

}  // namespace vkz
