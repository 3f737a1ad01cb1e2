#pragma once
// Decodes the payload through lookup tables, with the same results and the
// same reads as the bit-by-bit tree walk of the reference decoder. The
// payload is read in parts of a few hundred KB, which the workers of a pool
// decode side by side (fast_decode_range.h tells how a part that starts
// inside a code is decoded); the calling thread reads, checks where each
// part's true stream begins, and hands the bytes on in order.
#include <cstdint>
#include <optional>

#include "core/fast_decode_table.h"
#include "core/node_pohon.h"
#include "core/streams.h"
#include "core/tuning.h"
#include "core/worker_pool.h"

namespace vkz {

struct DecodeOptions {
  // Decodes on the pool's workers; none: on the calling thread alone.
  WorkerPool* pool = nullptr;
  // Adds the count of every decoded byte value here, counted by the workers
  // beside the decoding.
  uint64_t* counts = nullptr;
  // Payload bytes per part, at least kMinPartBytes; a part ends with the
  // first read that reaches this.
  size_t partBytes = kDefaultPartBytes;
  // Every part is decoded from a guess at its start, as on a machine where
  // all workers run at once, whatever the workers' timing: for the tests.
  bool guessEveryStart = false;

  static constexpr size_t kDefaultPartBytes = tuning::kDecodePartBytes;
  static constexpr size_t kMinPartBytes = 512;
};

class FastDecoder {
 public:
  // The tree must outlive the decoder. A null root (no byte occurs) and a
  // lone leaf need no table.
  explicit FastDecoder(const TNodePohon* root);

  // Decodes up to `symbolCount` bytes and hands them to `out` in order, in
  // pieces of any size, and reads `payload` to its end in blocks of 65,536
  // bytes, also after the last symbol (callers count progress on the reads).
  // Returns the bytes produced: fewer than asked when the payload ran out,
  // and nothing for a code cut off by its end. A null root reads nothing.
  // What the workers or `out` throw surfaces here.
  uint64_t Decode(ByteSource& payload, uint64_t symbolCount, ByteSink& out, const DecodeOptions& options = {}) const;

  // Memory of the lookup tables (0 without a table).
  size_t TableBytes() const { return table_ ? table_->Bytes() : 0; }

 private:
  uint64_t DecodeSingleLeaf(ByteSource& payload, uint64_t symbolCount, ByteSink& out, uint64_t* counts) const;

  const TNodePohon* root_;
  std::optional<FastDecodeTable> table_;
};

uint64_t DecodePayloadFast(const TNodePohon* root, ByteSource& payload, uint64_t symbolCount, ByteSink& out,
                           const DecodeOptions& options = {});

}  // namespace vkz
