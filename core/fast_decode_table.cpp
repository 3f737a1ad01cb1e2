#include "core/fast_decode_table.h"

#include <algorithm>

namespace vkz {
namespace {

int Height(const TNodePohon* node) {
  if (IsLeaf(node)) return 0;
  return 1 + std::max(Height(node->left), Height(node->right));
}

}  // namespace

FastDecodeTable::FastDecodeTable(const TNodePohon* root) : root_(root) { AddTable(root, kRootBits); }

// Every subtable starts at a distinct internal node (at most 255) and has at
// most 2^kSubBits entries, so offsets stay far below the 2^20 a link holds.
// Tables are appended in the order their links are made, so a table's offset
// is known only once its parent's entries exist: entries are made first,
// then the links are patched as their subtables are added.
size_t FastDecodeTable::AddTable(const TNodePohon* start, int width) {
  const size_t offset = entries_.size();
  const size_t size = size_t{1} << width;
  entries_.resize(offset + size);
  for (uint32_t pattern = 0; pattern < size; ++pattern) entries_[offset + pattern] = MakeEntry(start, pattern, width);
  for (uint32_t pattern = 0; pattern < size; ++pattern) {
    const uint32_t entry = entries_[offset + pattern];
    if (!IsLink(entry)) continue;
    // The entry holds the node reached after `width` bits until it is linked.
    const TNodePohon* node = start;
    for (int b = width - 1; b >= 0; --b) node = ChildOf(node, (pattern >> b) & 1);
    const int subWidth = std::min(kSubBits, Height(node));
    const size_t subOffset = AddTable(node, subWidth);
    entries_[offset + pattern] =
        static_cast<uint32_t>(width) | static_cast<uint32_t>(subWidth) << 6 | static_cast<uint32_t>(subOffset) << 10;
  }
  return offset;
}

// Walks the `width` bits of `pattern` from `start`, restarting at the root
// after every leaf, and keeps the symbols whose codes end within them.
uint32_t FastDecodeTable::MakeEntry(const TNodePohon* start, uint32_t pattern, int width) {
  const TNodePohon* node = start;
  uint32_t symbols = 0;
  unsigned count = 0;
  unsigned consumed = 0;
  for (int b = 0; b < width && count < kMaxSymbolsPerEntry; ++b) {
    node = ChildOf(node, (pattern >> (width - 1 - b)) & 1);
    if (!IsLeaf(node)) continue;
    symbols |= uint32_t{node->symbol} << (8 * count);
    ++count;
    consumed = b + 1;
    node = root_;
  }
  if (count == 0) return static_cast<uint32_t>(width);  // a link, patched by AddTable
  return consumed | symbols << 6 | count << 30;
}

}  // namespace vkz
