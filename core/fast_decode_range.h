#pragma once
// Decodes one stretch of the payload, held in memory, through the lookup
// table. The decoder cuts the payload into such stretches so that threads
// can decode them side by side: a stretch owns the symbols whose codes start
// in it, and since a thread that starts on a later stretch cannot know where
// its first code starts, it guesses the stretch's first bit and records where
// its first lookups began. A Huffman code falls back into step with the true
// boundaries within a few symbols, so the true stream, arriving from the
// stretch before, soon stands where one of those lookups began; from there
// on the guess decoded the same.
#include <cstddef>
#include <cstdint>

#include "core/node_pohon.h"

namespace vkz {

inline constexpr int kSyncPoints = 64;

struct SyncPoint {
  uint64_t position;  // bit offset in the stretch
  size_t produced;    // output before the lookup that began there
  uint32_t entry;     // the table entry it took
};

struct RangeInput {
  const uint32_t* entries;  // FastDecodeTable::Entries()
  const TNodePohon* root;
  unsigned stepBits;    // the most bits one lookup consumes: LookupBits()
  const uint8_t* base;  // bit 0; readable up to kRangeSlack bytes past the data
  uint64_t dataBits;    // payload bits held from base on
  uint64_t stopBit;     // a symbol that starts here or later is the next stretch's
  uint64_t maxSymbols;
  size_t entryCount;  // entries of the table
};

struct RangeResult {
  size_t produced = 0;
  // Where the first symbol not decoded starts, or where the data ended
  // inside a code.
  uint64_t endBit = 0;
  SyncPoint points[kSyncPoints];
  int pointCount = 0;  // recorded only for a guessed start
  // Output before this may not be the stretch's: a guess is taken from one
  // of its recorded lookups on. What is counted starts here.
  size_t countedFrom = 0;
};

inline constexpr size_t kRangeSlack = 264;

// Room the output of a stretch of `dataBytes` bytes needs: a symbol takes at
// least one bit.
size_t RangeOutputBytes(size_t dataBytes);
// The most bits one lookup of a tree's table consumes.
unsigned LookupBits(const TNodePohon* root);

// Decodes the symbols that start at `startBit` and after, up to the stop, the
// end of the data or maxSymbols, into `out`. `guessed`: the start is a guess,
// and the first lookups are recorded. With `counts`, sets them to the counts
// of the output from result.countedFrom on. Works in buffers of the calling
// thread's own, kept for its next stretch.
void DecodeRange(const RangeInput& in, uint64_t startBit, bool guessed, uint8_t* out, RangeResult& result,
                 uint64_t* counts = nullptr);

// One symbol by walking the tree from `position`, which it advances; false,
// leaving `position` as it was, when the data ends inside the code.
bool DecodeOneSymbol(const RangeInput& in, uint64_t& position, uint8_t& symbol);

}  // namespace vkz
