#include "archive/stored_names.h"

#include <algorithm>
#include <cstring>

namespace vkz {
namespace {

// Large enough that a million names need a few hundred blocks, small enough
// that the room left unused in the last one does not matter.
constexpr size_t kNameBlockBytes = size_t{1} << 20;
constexpr size_t kLongestName = 255;

}  // namespace

void StoredNames::Add(std::string_view name) {
  const size_t length = std::min(name.size(), kLongestName);
  if (blocks_.empty() || kNameBlockBytes - fill_ < 1 + length) {
    blocks_.emplace_back(new uint8_t[kNameBlockBytes]);
    fill_ = 0;
  }
  uint8_t* start = blocks_.back().get() + fill_;
  start[0] = static_cast<uint8_t>(length);
  if (length > 0) std::memcpy(start + 1, name.data(), length);
  fill_ += 1 + length;
  starts_.push_back(start);
}

}  // namespace vkz
