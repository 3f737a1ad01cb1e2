#include "core/fast_decode_range.h"

#include <algorithm>
#include <cstring>
#include <utility>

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
constexpr int kChains = kRangeScratchBuffers + 1;
constexpr size_t kChainBytes = 8192;     // input per chain and segment
constexpr size_t kMinChainBytes = 1024;  // below this, one chain does it all

constexpr size_t MaxSymbols(size_t inputBytes) { return 8 * (inputBytes + kInputMargin); }
constexpr size_t kOutputSlack = DecodeChain::kMaxSymbolsPerGroup + 4;

struct Helper {
  DecodeChain chain;
  SyncPoint points[kSyncPoints];
  int pointCount = 0;
};

// Runs the chains side by side, in registers, until one reaches its stop.
// The others are close to theirs by then; the chain that takes over each
// one's state finishes its part.
template <size_t... I>
VKZ_ALWAYS_INLINE void RunChains(const uint32_t* entries, DecodeChain* const (&chains)[kChains],
                                 std::index_sequence<I...>) {
  static_assert(DecodeChain::kStepsPerGroup == 4);
  DecodeChain c[kChains] = {*chains[I]...};
  while ((c[I].Open() && ...)) {
    (c[I].Refill(), ...);
    (c[I].Step(entries), ...);
    (c[I].Step(entries), ...);
    (c[I].Step(entries), ...);
    (c[I].Step(entries), ...);
  }
  ((*chains[I] = c[I]), ...);
}

// A helper's first lookups, each with where it began.
VKZ_ALWAYS_INLINE void RecordSyncPoints(Helper& helper, const uint32_t* entries, const uint8_t* base) {
  DecodeChain chain = helper.chain;
  const uint8_t* start = chain.out;
  helper.pointCount = 0;
  while (helper.pointCount < kSyncPoints && chain.Open()) {
    chain.Refill();
    helper.points[helper.pointCount++] = {chain.Position(base), static_cast<size_t>(chain.out - start)};
    chain.Step(entries);
  }
  helper.chain = chain;
}

// Steps `chain`, which stands on a true code boundary, one symbol at a time
// until it stands where the helper began a recorded lookup. Returns that
// lookup, or -1 when the chain has passed them all.
int FindSyncPoint(DecodeChain& chain, const Helper& helper, const uint8_t* base, const TNodePohon* root) {
  int j = 0;
  for (;;) {
    const uint64_t position = chain.Position(base);
    while (j < helper.pointCount && helper.points[j].position < position) ++j;
    if (j == helper.pointCount) return -1;
    if (helper.points[j].position == position) return j;
    chain.StepOneSymbol(root);
  }
}

// Decodes about kChains * share bytes of input from where `x` stands, on
// from x.out. The caller makes sure the output cannot pass the symbol count.
VKZ_ALWAYS_INLINE void DecodeSegment(const RangeInput& in, DecodeChain& x, size_t share) {
  const uint8_t* starts[kChains + 1];
  for (int k = 0; k <= kChains; ++k) starts[k] = x.next + k * share;
  x.stop = starts[1];
  Helper helpers[kChains - 1];
  for (int k = 1; k < kChains; ++k) {
    Helper& helper = helpers[k - 1];
    helper.chain = DecodeChain{};
    helper.chain.next = starts[k];
    helper.chain.stop = starts[k + 1];
    helper.chain.out = in.scratch[k - 1];
    RecordSyncPoints(helper, in.entries, in.base);
  }
  DecodeChain* chains[kChains] = {&x};
  for (int k = 1; k < kChains; ++k) chains[k] = &helpers[k - 1].chain;
  RunChains(in.entries, chains, std::make_index_sequence<kChains>{});
  for (int k = 1; k < kChains; ++k) {
    while (x.Open()) x.Group(in.entries);
    const Helper& helper = helpers[k - 1];
    const int met = FindSyncPoint(x, helper, in.base, in.root);
    if (met >= 0) {
      const uint8_t* from = in.scratch[k - 1] + helper.points[met].produced;
      const size_t taken = helper.chain.out - from;
      std::memcpy(x.out, from, taken);
      uint8_t* const end = x.out + taken;
      x = helper.chain;
      x.out = end;
    } else {
      x.stop = starts[k + 1];
    }
  }
}

VKZ_ALWAYS_INLINE void DecodeRangeWith(const RangeInput& in, uint64_t startBit, bool guessed, uint8_t* out,
                                       RangeResult& result) {
  const uint8_t* base = in.base;
  const uint64_t limitBit = std::min(in.stopBit, in.dataBits);
  result.pointCount = 0;
  if (startBit >= limitBit) {
    result.produced = 0;
    result.endBit = startBit;
    return;
  }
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
      result.points[result.pointCount++] = {x.Position(base), static_cast<size_t>(x.out - out)};
      x.Step(in.entries);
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
      DecodeSegment(in, x, share);
      continue;
    }
    if (usable > 0 && remaining >= DecodeChain::kMaxSymbolsPerGroup) {
      // One chain, stopping where one more group could pass the count.
      x.stop = x.next + usable;
      const uint8_t* outStop = x.out + (remaining - (DecodeChain::kMaxSymbolsPerGroup - 1));
      while (x.Open() && x.out < outStop) x.Group(in.entries);
    }
    break;
  }
  while (lookupFits()) {
    x.Refill();
    x.Step(in.entries);
  }
  // The last bits before the stop, where a lookup could run past it or past
  // the data: one symbol at a time.
  uint64_t position = x.Position(base);
  uint8_t symbol;
  while (position < in.stopBit && static_cast<uint64_t>(x.out - out) < in.maxSymbols &&
         DecodeOneSymbol(in, position, symbol))
    *x.out++ = symbol;
  result.produced = static_cast<size_t>(x.out - out);
  result.endBit = position;
}

void DecodeRangePlain(const RangeInput& in, uint64_t startBit, bool guessed, uint8_t* out, RangeResult& result) {
  DecodeRangeWith(in, startBit, guessed, out, result);
}

#if VKZ_HAS_BMI2_VARIANT
VKZ_TARGET_BMI2 void DecodeRangeBmi2(const RangeInput& in, uint64_t startBit, bool guessed, uint8_t* out,
                                     RangeResult& result) {
  DecodeRangeWith(in, startBit, guessed, out, result);
}
#endif

unsigned Depth(const TNodePohon* node) {
  if (node == nullptr || IsLeaf(node)) return 0;
  return 1 + std::max(Depth(node->left), Depth(node->right));
}

}  // namespace

const size_t kRangeScratchBytes = MaxSymbols(kChainBytes) + kOutputSlack;

size_t RangeOutputBytes(size_t dataBytes) { return 8 * dataBytes + kOutputSlack; }

unsigned LookupBits(const TNodePohon* root) {
  return std::max<unsigned>(FastDecodeTable::kRootBits, Depth(root));
}

void DecodeRange(const RangeInput& in, uint64_t startBit, bool guessed, uint8_t* out, RangeResult& result) {
#if VKZ_HAS_BMI2_VARIANT
  if (CpuHasBmi2()) {
    DecodeRangeBmi2(in, startBit, guessed, out, result);
    return;
  }
#endif
  DecodeRangePlain(in, startBit, guessed, out, result);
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
