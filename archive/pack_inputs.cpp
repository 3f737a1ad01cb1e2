#include "archive/pack_inputs.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace vkz {
namespace {

// Large enough that a million paths need a few dozen blocks, small enough
// that the room left unused in the last one does not matter.
constexpr size_t kTextBlockBytes = size_t{1} << 20;

uint32_t Length32(std::string_view text) {
  if (text.size() > std::numeric_limits<uint32_t>::max()) throw std::length_error("path too long");
  return static_cast<uint32_t>(text.size());
}

}  // namespace

void PackInputs::Add(std::string_view path, std::string_view storedName, Opener open) {
  const Entry entry{Keep(path, storedName), Length32(path), Length32(storedName)};
  entries_.push_back(entry);
  if (open) openers_.emplace_back(entries_.size() - 1, std::move(open));
}

const PackInputs::Opener* PackInputs::OpenerOf(size_t i) const {
  const auto at =
      std::lower_bound(openers_.begin(), openers_.end(), i,
                       [](const std::pair<size_t, Opener>& opener, size_t index) { return opener.first < index; });
  return at != openers_.end() && at->first == i ? &at->second : nullptr;
}

// A text longer than a block gets a block of its own.
const char* PackInputs::Keep(std::string_view path, std::string_view storedName) {
  const size_t length = path.size() + storedName.size();
  if (blocks_.empty() || blockSize_ - fill_ < length) {
    blockSize_ = std::max(kTextBlockBytes, length);
    blocks_.emplace_back(new char[blockSize_]);
    fill_ = 0;
  }
  char* start = blocks_.back().get() + fill_;
  if (!path.empty()) std::memcpy(start, path.data(), path.size());
  if (!storedName.empty()) std::memcpy(start + path.size(), storedName.data(), storedName.size());
  fill_ += length;
  return start;
}

}  // namespace vkz
