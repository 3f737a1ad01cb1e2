#include "core/fast_decode_range.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "core/byte_count.h"
#include "core/fast_decode_chain.h"

namespace vkz {
namespace {

// A group reads at most four codes of up to 255 bits plus one 8-byte load,
// so chains run only while this much input waits past them.
constexpr size_t kInputMargin = 256;
static_assert(kRangeSlack >= kInputMargin + 8);

// Within a stretch, one thread runs several chains side by side: helper
// chains start at arbitrary bytes further on and decode from there, as a
// stretch's thread does. The chain before a helper then steps symbol by
// symbol until it stands where the helper began one of its first lookups;
// from that point both decode the same, and the helper's output is taken
// from there. Should the helper never meet the true boundaries, its work is
// dropped and the chain before it decodes that part itself.
constexpr int kChains = 4;
constexpr size_t kChainBytes = 8192;     // input per chain and segment
constexpr size_t kMinChainBytes = 1024;  // below this, one chain does it all

constexpr size_t MaxSymbols(size_t inputBytes) { return 8 * (inputBytes + kInputMargin); }
constexpr size_t kOutputSlack = DecodeChain::kMaxSymbolsPerGroup + 4;

constexpr size_t kScratchBytes = MaxSymbols(kChainBytes) + kOutputSlack;

// Where the helpers put their output until it is taken, and the counters
// of the table entries: a thread's own, reused from stretch to stretch, so
// that the memory is touched once.
struct Scratch {
  std::unique_ptr<uint8_t[]> helperOutput[kChains - 1];
  std::vector<uint32_t> hits;

  Scratch() {
    for (auto& buffer : helperOutput) buffer.reset(new uint8_t[kScratchBytes]);
  }
};

Scratch& ThreadScratch() {
  thread_local Scratch scratch;
  return scratch;
}

struct Helper {
  DecodeChain chain;
  SyncPoint points[kSyncPoints];
  int pointCount = 0;
};

// How a stretch's output is counted: by the table entries its lookups took,
// and by the symbols it walked the tree for. A helper whose work is dropped
// has counted lookups that are not the stretch's; then the output is counted
// byte by byte instead.
struct Tally {
  uint32_t* hits;
  uint64_t* counts;
  bool exact = true;
};

struct RangeWork {
  const RangeInput& in;
  uint8_t* const* helperOutput;
  Tally tally;
};

// Runs the chains side by side, in registers, until one reaches its stop.
// The others are close to theirs by then; the chain that takes over each
// one's state finishes its part.
template <bool kCount, size_t... I>
VKZ_ALWAYS_INLINE void RunChains(const uint32_t* entries, uint32_t* hits, DecodeChain* const (&chains)[kChains],
                                 std::index_sequence<I...>) {
  static_assert(DecodeChain::kStepsPerGroup == 4);
  DecodeChain c[kChains] = {*chains[I]...};
  while ((c[I].Open() && ...)) {
    (c[I].Refill(), ...);
    (c[I].template Step<kCount>(entries, hits), ...);
    (c[I].template Step<kCount>(entries, hits), ...);
    (c[I].template Step<kCount>(entries, hits), ...);
    (c[I].template Step<kCount>(entries, hits), ...);
  }
  ((*chains[I] = c[I]), ...);
}

// A helper's first lookups, each with where it began; not counted.
VKZ_ALWAYS_INLINE void RecordSyncPoints(Helper& helper, const uint32_t* entries, const uint8_t* base) {
  DecodeChain chain = helper.chain;
  const uint8_t* start = chain.out;
  helper.pointCount = 0;
  while (helper.pointCount < kSyncPoints && chain.Open()) {
    chain.Refill();
    SyncPoint& point = helper.points[helper.pointCount++];
    point.position = chain.Position(base);
    point.produced = static_cast<size_t>(chain.out - start);
    point.entry = static_cast<uint32_t>(chain.Step(entries));
  }
  helper.chain = chain;
}

// Steps `chain`, which stands on a true code boundary, one symbol at a time
// until it stands where the helper began a recorded lookup. Returns that
// lookup, or -1 when the chain has passed them all.
template <bool kCount>
int FindSyncPoint(DecodeChain& chain, const Helper& helper, const uint8_t* base, const TNodePohon* root, Tally& tally) {
  int j = 0;
  for (;;) {
    const uint64_t position = chain.Position(base);
    while (j < helper.pointCount && helper.points[j].position < position) ++j;
    if (j == helper.pointCount) return -1;
    if (helper.points[j].position == position) return j;
    const uint8_t symbol = chain.StepOneSymbol(root);
    if constexpr (kCount) ++tally.counts[symbol];
  }
}

// Decodes about kChains * share bytes of input from where `x` stands, on
// from x.out. The caller makes sure the output cannot pass the symbol count.
template <bool kCount>
VKZ_ALWAYS_INLINE void DecodeSegment(RangeWork& work, DecodeChain& x, size_t share) {
  const RangeInput& in = work.in;
  Tally& tally = work.tally;
  const uint8_t* starts[kChains + 1];
  for (int k = 0; k <= kChains; ++k) starts[k] = x.next + k * share;
  x.stop = starts[1];
  Helper helpers[kChains - 1];
  for (int k = 1; k < kChains; ++k) {
    Helper& helper = helpers[k - 1];
    helper.chain = DecodeChain{};
    helper.chain.next = starts[k];
    helper.chain.stop = starts[k + 1];
    helper.chain.out = work.helperOutput[k - 1];
    RecordSyncPoints(helper, in.entries, in.base);
  }
  DecodeChain* chains[kChains] = {&x};
  for (int k = 1; k < kChains; ++k) chains[k] = &helpers[k - 1].chain;
  RunChains<kCount>(in.entries, tally.hits, chains, std::make_index_sequence<kChains>{});
  for (int k = 1; k < kChains; ++k) {
    while (x.Open()) x.Group<kCount>(in.entries, tally.hits);
    const Helper& helper = helpers[k - 1];
    const int met = FindSyncPoint<kCount>(x, helper, in.base, in.root, tally);
    if (met >= 0) {
      if constexpr (kCount) {
        for (int p = met; p < helper.pointCount; ++p) ++tally.hits[helper.points[p].entry];
      }
      const uint8_t* from = work.helperOutput[k - 1] + helper.points[met].produced;
      const size_t taken = helper.chain.out - from;
      std::memcpy(x.out, from, taken);
      uint8_t* const end = x.out + taken;
      x = helper.chain;
      x.out = end;
    } else {
      tally.exact = false;
      x.stop = starts[k + 1];
    }
  }
}

// The symbols the table entries yielded, as often as each was hit.
void AddEntryHits(const RangeInput& in, const uint32_t* entryHits, uint64_t* counts) {
  for (size_t e = 0; e < in.entryCount; ++e) {
    const uint32_t hits = entryHits[e];
    if (hits == 0) continue;
    const uint32_t entry = in.entries[e];
    uint32_t symbols = FastDecodeTable::Symbols(entry);
    for (unsigned k = FastDecodeTable::SymbolCount(entry); k > 0; --k, symbols >>= 8) counts[symbols & 0xFF] += hits;
  }
}

template <bool kCount>
VKZ_ALWAYS_INLINE void DecodeRangeWith(RangeWork& work, uint64_t startBit, bool guessed, uint8_t* out,
                                       RangeResult& result) {
  const RangeInput& in = work.in;
  Tally& tally = work.tally;
  const uint8_t* base = in.base;
  const uint64_t limitBit = std::min(in.stopBit, in.dataBits);
  result.pointCount = 0;
  result.countedFrom = 0;
  DecodeChain x;
  x.next = base + startBit / 8;
  x.out = out;
  if (startBit % 8 != 0) {
    x.Refill();
    x.Consume(static_cast<unsigned>(startBit % 8));
  }
  // A lookup may run only where all it consumes is data before the stop,
  // and all it yields fits the count.
  auto lookupFits = [&] {
    return x.Position(base) + in.stepBits <= limitBit &&
           static_cast<uint64_t>(x.out - out) + FastDecodeTable::kMaxSymbolsPerEntry <= in.maxSymbols;
  };

  if (guessed) {
    while (result.pointCount < kSyncPoints && lookupFits()) {
      x.Refill();
      SyncPoint& point = result.points[result.pointCount++];
      point.position = x.Position(base);
      point.produced = static_cast<size_t>(x.out - out);
      point.entry = static_cast<uint32_t>(x.Step(in.entries));
    }
    if (result.pointCount > 0) {
      const SyncPoint& last = result.points[result.pointCount - 1];
      result.countedFrom = last.produced;
      if constexpr (kCount) ++tally.hits[last.entry];
    }
  }

  const uint8_t* limit = base + limitBit / 8;
  for (;;) {
    const uint64_t remaining = in.maxSymbols - static_cast<uint64_t>(x.out - out);
    const size_t waiting = limit > x.next ? static_cast<size_t>(limit - x.next) : 0;
    const size_t usable = waiting > kInputMargin ? waiting - kInputMargin : 0;
    // Each chain's share of the input, small enough that the segment's
    // symbols cannot pass the count.
    const uint64_t countedInput = remaining / 8;
    const uint64_t countShare = countedInput > kInputMargin ? (countedInput - kInputMargin) / kChains : 0;
    const size_t share = static_cast<size_t>(std::min<uint64_t>({kChainBytes, usable / kChains, countShare}));
    if (share >= kMinChainBytes) {
      DecodeSegment<kCount>(work, x, share);
      continue;
    }
    if (usable > 0 && remaining >= DecodeChain::kMaxSymbolsPerGroup) {
      // One chain, stopping where one more group could pass the count.
      x.stop = x.next + usable;
      const uint8_t* outStop =
          x.out + std::min<uint64_t>(remaining - (DecodeChain::kMaxSymbolsPerGroup - 1), MaxSymbols(usable));
      while (x.Open() && x.out < outStop) x.Group<kCount>(in.entries, tally.hits);
    }
    break;
  }
  while (lookupFits()) {
    x.Refill();
    x.Step<kCount>(in.entries, tally.hits);
  }
  // The last bits before the stop, where a lookup could run past it or past
  // the data: one symbol at a time.
  uint64_t position = x.Position(base);
  uint8_t symbol;
  while (position < in.stopBit && static_cast<uint64_t>(x.out - out) < in.maxSymbols &&
         DecodeOneSymbol(in, position, symbol)) {
    *x.out++ = symbol;
    if constexpr (kCount) ++tally.counts[symbol];
  }
  result.produced = static_cast<size_t>(x.out - out);
  result.endBit = position;
}

template <bool kCount>
void DecodeRangePlain(RangeWork& work, uint64_t startBit, bool guessed, uint8_t* out, RangeResult& result) {
  DecodeRangeWith<kCount>(work, startBit, guessed, out, result);
}

#if VKZ_HAS_BMI2_VARIANT
template <bool kCount>
VKZ_TARGET_BMI2 void DecodeRangeBmi2(RangeWork& work, uint64_t startBit, bool guessed, uint8_t* out,
                                     RangeResult& result) {
  DecodeRangeWith<kCount>(work, startBit, guessed, out, result);
}
#endif

template <bool kCount>
void DecodeRangeBest(RangeWork& work, uint64_t startBit, bool guessed, uint8_t* out, RangeResult& result) {
#if VKZ_HAS_BMI2_VARIANT
  if (CpuHasBmi2()) {
    DecodeRangeBmi2<kCount>(work, startBit, guessed, out, result);
    return;
  }
#endif
  DecodeRangePlain<kCount>(work, startBit, guessed, out, result);
}

unsigned Depth(const TNodePohon* node) {
  if (node == nullptr || IsLeaf(node)) return 0;
  return 1 + std::max(Depth(node->left), Depth(node->right));
}

}  // namespace

size_t RangeOutputBytes(size_t dataBytes) { return 8 * dataBytes + kOutputSlack; }

unsigned LookupBits(const TNodePohon* root) { return std::max<unsigned>(FastDecodeTable::kRootBits, Depth(root)); }

void DecodeRange(const RangeInput& in, uint64_t startBit, bool guessed, uint8_t* out, RangeResult& result,
                 uint64_t* counts) {
  Scratch& scratch = ThreadScratch();
  uint8_t* const helperOutput[kChains - 1] = {scratch.helperOutput[0].get(), scratch.helperOutput[1].get(),
                                              scratch.helperOutput[2].get()};
  RangeWork work{in, helperOutput, {nullptr, counts}};
  if (counts == nullptr) {
    DecodeRangeBest<false>(work, startBit, guessed, out, result);
    return;
  }
  std::fill(counts, counts + 256, 0);
  scratch.hits.assign(in.entryCount, 0);
  work.tally.hits = scratch.hits.data();
  DecodeRangeBest<true>(work, startBit, guessed, out, result);
  if (work.tally.exact) {
    AddEntryHits(in, scratch.hits.data(), counts);
  } else {
    std::fill(counts, counts + 256, 0);
    CountBytes(out + result.countedFrom, result.produced - result.countedFrom, counts);
  }
}

bool DecodeOneSymbol(const RangeInput& in, uint64_t& position, uint8_t& symbol) {
  const TNodePohon* node = in.root;
  uint64_t at = position;
  do {
    if (at >= in.dataBits) return false;
    node = ChildOf(node, (in.base[at / 8] >> (7 - at % 8)) & 1);
    ++at;
  } while (!IsLeaf(node));
  position = at;
  symbol = node->symbol;
  return true;
}

}  // namespace vkz
