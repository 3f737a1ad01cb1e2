#include "archive/stored_names.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

namespace vkz {
namespace {

// Large enough that a million names need a few hundred blocks, small enough
// that the room left unused in the last one does not matter.
constexpr size_t kNameBlockBytes = size_t{1} << 20;
constexpr size_t kLongestName = 255;

// Expected probes stay below two at a load of at most a half.
size_t SlotsFor(size_t count) {
  size_t slots = 16;
  while (slots < 2 * count) slots *= 2;
  return slots;
}

uint64_t HashOf(std::string_view name) { return std::hash<std::string_view>{}(name); }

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

void DistinctNames::Reserve(size_t count) {
  if (SlotsFor(count) > slots_.size()) Rebuild(SlotsFor(count));
}

size_t DistinctNames::InsertOrFind(size_t index) {
  if (2 * (used_ + 1) > slots_.size()) Rebuild(SlotsFor(used_ + 1));
  const std::string_view name = names_[index];
  const uint64_t hash = HashOf(name);
  const size_t mask = slots_.size() - 1;
  for (size_t at = hash & mask; slots_[at].indexPlusOne != 0; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (slot.hashHigh == static_cast<uint32_t>(hash >> 32) && names_[slot.indexPlusOne - 1] == name)
      return slot.indexPlusOne - 1;
  }
  Place(index, hash);
  ++used_;
  return kNone;
}

void DistinctNames::Prefetch(std::string_view name) const {
  if (!slots_.empty()) __builtin_prefetch(&slots_[HashOf(name) & (slots_.size() - 1)]);
}

// Hashes every name taken again: the table keeps only half of each hash.
void DistinctNames::Rebuild(size_t slotCount) {
  const std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(slotCount));
  for (const Slot& slot : old)
    if (slot.indexPlusOne != 0) Place(slot.indexPlusOne - 1, HashOf(names_[slot.indexPlusOne - 1]));
}

void DistinctNames::Place(size_t index, uint64_t hash) {
  const size_t mask = slots_.size() - 1;
  size_t at = hash & mask;
  while (slots_[at].indexPlusOne != 0) at = (at + 1) & mask;
  slots_[at] = {static_cast<uint32_t>(index + 1), static_cast<uint32_t>(hash >> 32)};
}

}  // namespace vkz
