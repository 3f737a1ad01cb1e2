#pragma once
// Parts of the input that a worker counts or codes on its own. A part is a
// list of stretches of memory (the bytes of one file, or of several small
// ones); the calling thread fills parts in order, and joins their results in
// the same order.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/fast_encoder.h"
#include "core/tuning.h"
#include "core/worker_pool.h"

namespace vkz {

// Input per part: large enough that a hand-over is rare next to the work.
inline constexpr size_t kPartBytes = tuning::kPartBytes;
// Parts filled ahead of the one being joined. Fixed, so that when the
// calling thread reads and when it joins never depends on the workers.
inline constexpr size_t kPartsInFlight = tuning::kPartsInFlight;

struct Segment {
  const uint8_t* data;
  size_t size;
  int32_t tag;           // what the caller knows the bytes as (a file)
  bool counted = false;  // coding: counted as it is coded, and refused when a byte value has no code
};

// One number for a set of byte counts, to tell two looks at the same bytes
// apart without keeping 2 KB for each; the digests of two stretches add up
// to the digest of both together.
uint64_t CountsDigest(const uint64_t counts[256]);

class SegmentPart : public Task {
 public:
  std::vector<Segment> segments;

  size_t Bytes() const { return bytes_; }
  // Adds a stretch, joined to the last one when it follows it in memory.
  void Add(const Segment& segment);
  void Clear();

 private:
  size_t bytes_ = 0;
};

// Counts all segments together, and each segment's digest.
class CountingPart : public SegmentPart {
 public:
  uint64_t counts[256];
  std::vector<uint64_t> digests;

 protected:
  void Run() override;
};

// Codes the segments one after the other from bit 0 of its own buffer.
class EncodingPart : public SegmentPart {
 public:
  // Room for up to kPartBytes + kBlockSize bytes of input.
  explicit EncodingPart(const FastCode& code);

  const uint8_t* Packed() const { return packed_.get(); }
  uint64_t bits = 0;
  std::vector<uint64_t> digests;  // of each counted segment, 0 for the others
  // The first counted segment that holds a byte value without a code;
  // its bits and the part's after it are not the payload's, and nothing is
  // coded after it. -1: none.
  int refused = -1;

 protected:
  void Run() override;

 private:
  const FastCode& code_;
  std::unique_ptr<uint8_t[]> packed_;
};

// The whole of `data` counted, and coded into `writer`, in parts on the
// pool's workers: the same counts and bits as one thread's.
void CountBytesInParts(const uint8_t* data, size_t size, uint64_t counts[256], WorkerPool& pool);
void EncodeInParts(const FastCode& code, const uint8_t* data, size_t size, FastPayloadWriter& writer, WorkerPool& pool);

}  // namespace vkz
