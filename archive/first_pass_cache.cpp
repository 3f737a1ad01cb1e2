#include "archive/first_pass_cache.h"

namespace vkz {

uint8_t* FirstPassCache::Reserve(size_t file, int64_t size) {
  if (size < 0 || size > kLargestKept || size > left_) return nullptr;
  left_ -= size;
  // One byte more: the read that finds the end asks for it.
  bytes_[file].reset(new uint8_t[static_cast<size_t>(size) + 1]);
  return bytes_[file].get();
}

}  // namespace vkz
