#pragma once
// Decodes the payload through lookup tables on the next bits of the stream,
// with the same results and the same reads and writes as the bit-by-bit
// tree walk of the reference decoder.
#include <cstdint>
#include <optional>

#include "core/fast_decode_table.h"
#include "core/node_pohon.h"
#include "core/streams.h"

namespace vkz {

class FastDecoder {
 public:
  // The tree must outlive the decoder. A null root (no byte occurs) and a
  // lone leaf need no table.
  explicit FastDecoder(const TNodePohon* root);

  // Decodes up to `symbolCount` bytes into `out`, written in blocks of 65,536
  // bytes and the rest, and reads `payload` to its end in blocks of 65,536
  // bytes, also after the last symbol (callers count progress on the reads).
  // Returns the bytes produced: fewer than asked when the payload ran out,
  // and nothing for a code cut off by its end. A null root reads nothing.
  uint64_t Decode(ByteSource& payload, uint64_t symbolCount, ByteSink& out) const;

  // Memory of the lookup tables (0 without a table).
  size_t TableBytes() const { return table_ ? table_->Bytes() : 0; }

 private:
  uint64_t DecodeSingleLeaf(ByteSource& payload, uint64_t symbolCount, ByteSink& out) const;
  uint64_t DecodeWithTable(ByteSource& payload, uint64_t symbolCount, ByteSink& out) const;

  const TNodePohon* root_;
  std::optional<FastDecodeTable> table_;
};

uint64_t DecodePayloadFast(const TNodePohon* root, ByteSource& payload, uint64_t symbolCount, ByteSink& out);

}  // namespace vkz
