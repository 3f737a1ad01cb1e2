#pragma once
// Lookup tables that decode the payload several bits at a time.
//
// The root table is indexed by the next kRootBits bits of the stream. Its
// entry yields every symbol whose code ends within those bits, up to three,
// so a run of short codes costs one lookup instead of one per symbol. A code
// longer than kRootBits leads through link entries into smaller tables for
// the subtree reached, each indexed by up to kSubBits further bits, so the
// 44-bit codes this format allows never need a bit-by-bit walk.
//
// Entry (32 bits):
//   bits 0..5    bits consumed
//   bits 6..29   the symbols, first in bits 6..13; for a link: the width of
//                the next table in bits 6..9 and its offset in bits 10..29
//   bits 30..31  symbols yielded (1..3); 0 marks a link
// The layout keeps the decoding step short: a link is any entry below 2^30,
// the count is one shift, and the symbols are one shift.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/node_pohon.h"

namespace vkz {

class FastDecodeTable {
 public:
  static constexpr int kRootBits = 12;
  static constexpr int kSubBits = 8;
  static constexpr int kMaxSymbolsPerEntry = 3;

  // `root` must have two children, as every internal node BuildTree makes.
  explicit FastDecodeTable(const TNodePohon* root);

  const uint32_t* Entries() const { return entries_.data(); }
  size_t Bytes() const { return entries_.size() * sizeof(uint32_t); }

  static unsigned Consumed(uint32_t entry) { return entry & 63; }
  static unsigned SymbolCount(uint32_t entry) { return entry >> 30; }
  static bool IsLink(uint32_t entry) { return entry < (uint32_t{1} << 30); }
  static uint32_t Symbols(uint32_t entry) { return entry >> 6; }
  static unsigned LinkWidth(uint32_t entry) { return (entry >> 6) & 15; }
  static size_t LinkOffset(uint32_t entry) { return (entry >> 10) & 0xFFFFF; }

 private:
  size_t AddTable(const TNodePohon* start, int width);
  uint32_t MakeEntry(const TNodePohon* start, uint32_t pattern, int width);

  const TNodePohon* root_;
  std::vector<uint32_t> entries_;
};

}  // namespace vkz
