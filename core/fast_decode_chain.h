#pragma once
// One decoding chain: a position in the payload with its bit buffer and an
// output pointer. Every lookup depends on the length the previous one
// consumed, so a chain runs at the speed of that dependency (a shift, a
// table load, a shift); the decoder gains speed by running several chains
// over different parts of the payload side by side.
#include <bit>
#include <cstdint>
#include <cstring>

#include "core/fast_bits.h"
#include "core/fast_decode_table.h"
#include "core/node_pohon.h"

namespace vkz {

struct DecodeChain {
  using Table = FastDecodeTable;

  // The top `count` bits are the next bits of the payload; the bits below
  // them are zero or the payload's own following bits, so a refill can OR
  // 8 bytes in without masking.
  uint64_t bits = 0;
  unsigned count = 0;
  const uint8_t* next = nullptr;  // the first byte not yet in `bits`
  uint8_t* out = nullptr;
  const uint8_t* stop = nullptr;  // where this chain's part of the payload ends

  // The bit offset of the chain in the payload buffer that starts at `base`.
  uint64_t Position(const uint8_t* base) const { return 8 * static_cast<uint64_t>(next - base) - count; }

  // Needs 8 readable bytes at `next`; leaves at least 56 bits.
  VKZ_ALWAYS_INLINE void Refill() {
    bits |= LoadBigEndian64(next) >> count;
    next += (63 - count) >> 3;
    count |= 56;
  }

  VKZ_ALWAYS_INLINE void Consume(unsigned n) {
    bits <<= n;
    count -= n;
  }

  // One lookup: one to three symbols. Needs kRootBits bits in the buffer.
  // Returns the entry that yielded them; with kCount, `hits` counts it: the
  // entry says which symbols it yields, so its hits give their counts at a
  // fraction of the cost of counting every symbol.
  template <bool kCount = false>
  VKZ_ALWAYS_INLINE size_t Step(const uint32_t* entries, uint32_t* hits = nullptr) {
    size_t index = bits >> (64 - Table::kRootBits);
    uint32_t entry = entries[index];
    if (Table::IsLink(entry)) [[unlikely]] {
      // A code longer than the root table's bits: follow the links. Each
      // subtable takes at most kSubBits after a refill, so the lookups
      // left in the group still find their bits.
      do {
        Consume(Table::Consumed(entry));
        Refill();
        index = Table::LinkOffset(entry) + (bits >> (64 - Table::LinkWidth(entry)));
        entry = entries[index];
      } while (Table::IsLink(entry));
    }
    if constexpr (kCount) ++hits[index];
    StoreSymbols(Table::Symbols(entry));
    out += Table::SymbolCount(entry);
    Consume(Table::Consumed(entry));
    return index;
  }

  // A refill covers four lookups of at most kRootBits bits each.
  static constexpr int kStepsPerGroup = 4;
  static_assert(kStepsPerGroup * Table::kRootBits <= 56);
  static constexpr unsigned kMaxSymbolsPerGroup = kStepsPerGroup * Table::kMaxSymbolsPerEntry;

  bool Open() const { return next < stop; }

  template <bool kCount = false>
  VKZ_ALWAYS_INLINE void Group(const uint32_t* entries, uint32_t* hits = nullptr) {
    Refill();
    Step<kCount>(entries, hits);
    Step<kCount>(entries, hits);
    Step<kCount>(entries, hits);
    Step<kCount>(entries, hits);
  }

  // Exactly one symbol, by walking the tree: for the few places where the
  // decoder must stop at every symbol boundary. Needs the code's bits
  // readable past `next`. Returns the symbol.
  uint8_t StepOneSymbol(const TNodePohon* root) {
    const TNodePohon* node = root;
    do {
      if (count == 0) Refill();
      node = ChildOf(node, static_cast<int>(bits >> 63));
      Consume(1);
    } while (!IsLeaf(node));
    *out++ = node->symbol;
    return node->symbol;
  }

 private:
  // Writes all three symbol bytes and one more; the caller advances by the
  // real count, so later stores overwrite the rest.
  VKZ_ALWAYS_INLINE void StoreSymbols(uint32_t symbols) {
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(out, &symbols, 4);
    } else {
      out[0] = static_cast<uint8_t>(symbols);
      out[1] = static_cast<uint8_t>(symbols >> 8);
      out[2] = static_cast<uint8_t>(symbols >> 16);
    }
  }
};

}  // namespace vkz
