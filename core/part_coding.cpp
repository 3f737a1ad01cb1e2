/*
 * Cuts the input into parts of kPartBytes and passes them through a PartRing to the pool, where
 * each part is counted or coded on its own. The ring hands the results back in submission order:
 * counts are summed, and packed bits are appended to the payload writer. A digest is a weighted
 * sum of byte counts; because the weights are fixed and the arithmetic wraps modulo 2^64, the
 * digests of two stretches add up to the digest of both together.
 */
#include "core/part_coding.h"

#include <algorithm>

#include "core/byte_count.h"
#include "core/part_ring.h"

namespace vkz {
namespace {

// Odd 64-bit numbers from a fixed generator, one per byte value.
struct DigestWeights {
  uint64_t weight[256];
  constexpr DigestWeights() : weight() {
    // The weights come from a fixed mixing generator run at compile time, so every build has the
    // same ones; OR-ing in 1 makes each weight odd.
    uint64_t state = 0x243F6A8885A308D3;
    for (uint64_t& w : weight) {
      state += 0x9E3779B97F4A7C15;
      uint64_t z = (state ^ (state >> 30)) * 0xBF58476D1CE4E5B9;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
      w = (z ^ (z >> 31)) | 1;
    }
  }
};
constexpr DigestWeights kDigestWeights;

template <class Part>
std::vector<std::unique_ptr<Part>> MakeParts(auto make) {
  std::vector<std::unique_ptr<Part>> parts;
  // Exactly kPartsInFlight parts are made, and that fixes the ring's size.
  for (size_t i = 0; i < kPartsInFlight; ++i) parts.push_back(make());
  return parts;
}

// Hands `data` to the ring in parts of kPartBytes.
template <class Part>
void FeedInParts(PartRing<Part>& ring, const uint8_t* data, size_t size) {
  // 614,400 bytes become parts of 262,144, 262,144 and 90,112 bytes; with size 0 no part is made,
  // and Finish has nothing to collect.
  for (size_t offset = 0; offset < size; offset += kPartBytes) {
    Part& part = ring.Next();
    // Next hands back a slot used before, so its old segments are cleared first.
    part.Clear();
    // Tag 0 and counted false: in EncodingPart::Run these parts take only the plain Encode path,
    // so refused stays -1 and Append takes all their bits.
    part.Add({data + offset, std::min(kPartBytes, size - offset), 0, false});
    ring.Submit(part);
  }
  ring.Finish();
}

}  // namespace

uint64_t CountsDigest(const uint64_t counts[256]) {
  uint64_t digest = 0;
  for (int v = 0; v < 256; ++v) digest += counts[v] * kDigestWeights.weight[v];
  return digest;
}

void SegmentPart::Add(const Segment& segment) {
  bytes_ += segment.size;
  if (!segments.empty()) {
    Segment& last = segments.back();
    // A stretch is joined to the last one only when tag and counted flag match and it starts where
    // the last one ends; otherwise it gets a segment of its own.
    if (last.tag == segment.tag && last.counted == segment.counted && last.data + last.size == segment.data) {
      last.size += segment.size;
      return;
    }
  }
  segments.push_back(segment);
}

void SegmentPart::Clear() {
  segments.clear();
  bytes_ = 0;
}

void CountingPart::Run() {
  std::fill(std::begin(counts), std::end(counts), 0);
  // Assigned anew each run, because a part is reused and its segment count changes.
  digests.assign(segments.size(), 0);
  for (size_t s = 0; s < segments.size(); ++s) {
    uint64_t own[256] = {};
    CountBytes(segments[s].data, segments[s].size, own);
    digests[s] = CountsDigest(own);
    for (int v = 0; v < 256; ++v) counts[v] += own[v];
  }
}

EncodingPart::EncodingPart(const FastCode& code)
    : code_(code), packed_(new uint8_t[FastPartWriter::Capacity(code, kPartBytes + kBlockSize)]) {}

// A counted segment is coded and counted in one sweep; its bits are kept
// only when every value in it has a code, which the calling thread knows
// from `refused` before it takes the part.
void EncodingPart::Run() {
  FastPartWriter writer(code_, packed_.get());
  digests.assign(segments.size(), 0);
  // Reset on each run, because the part is reused.
  refused = -1;
  for (size_t s = 0; s < segments.size(); ++s) {
    const Segment& segment = segments[s];
    if (!segment.counted) {
      writer.Encode(segment.data, segment.size);
      continue;
    }
    uint64_t own[256] = {};
    writer.EncodeCounted(segment.data, segment.size, own);
    digests[s] = CountsDigest(own);
    for (int v = 0; v < 256; ++v) {
      // Any value that occurs but has no code marks this segment. The loop stops after it, so bits
      // still include that segment's bits.
      if (own[v] > 0 && !code_.HasCode(static_cast<uint8_t>(v))) refused = static_cast<int>(s);
    }
    if (refused >= 0) break;
  }
  bits = writer.Bits();
}

void CountBytesInParts(const uint8_t* data, size_t size, uint64_t counts[256], WorkerPool& pool) {
  PartRing<CountingPart> ring(pool, MakeParts<CountingPart>([] { return std::make_unique<CountingPart>(); }),
                              [&](CountingPart& part) {
                                // The ring calls this in submission order, one part at a time on
                                // the calling thread, so the sums need no lock.
                                for (int v = 0; v < 256; ++v) counts[v] += part.counts[v];
                              });
  FeedInParts(ring, data, size);
}

void EncodeInParts(const FastCode& code, const uint8_t* data, size_t size, FastPayloadWriter& writer,
                   WorkerPool& pool) {
  PartRing<EncodingPart> ring(pool, MakeParts<EncodingPart>([&] { return std::make_unique<EncodingPart>(code); }),
                              [&](EncodingPart& part) { writer.Append(part.Packed(), part.bits); });
  FeedInParts(ring, data, size);
}

}  // namespace vkz
