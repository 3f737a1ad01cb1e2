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

// Finds a name stored twice among the names of a StoredNames, in expected
// constant time per name and without copying any: an open-addressed table of
// indexes into the store, each beside the upper half of its name's hash so
// that most probes compare no bytes.
class DistinctNames {
 public:
  explicit DistinctNames(const StoredNames& names) : names_(names) {}
  // Room for `count` names without growing.
  void Reserve(size_t count);
  static constexpr size_t kNone = SIZE_MAX;
  // Takes the name at `index`; false when a name taken before has its bytes.
  bool Insert(size_t index) { return InsertOrFind(index) == kNone; }
  // Takes the name at `index`, or gives the index of the name taken before
  // that has its bytes.
  size_t InsertOrFind(size_t index);
  // Asks for the slot where `name` will be looked up, some names ahead of
  // its Insert: the table is larger than the caches, and a name read from
  // an archive has no order that would keep its slot near the last one.
  void Prefetch(std::string_view name) const;

 private:
  struct Slot {
    uint32_t indexPlusOne = 0;  // 0: empty
    uint32_t hashHigh = 0;
  };

  void Rebuild(size_t slotCount);
  void Place(size_t index, uint64_t hash);

  const StoredNames& names_;
  std::vector<Slot> slots_;
  size_t used_ = 0;
};

}  // namespace vkz
