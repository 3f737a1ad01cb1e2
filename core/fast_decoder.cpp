#include "core/fast_decoder.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "core/fast_decode_chain.h"
#include "core/fast_decode_streams.h"
#include "core/huffman.h"

namespace vkz {
namespace {

// A group reads at most four codes of up to 255 bits plus one 8-byte load,
// so chains run only while this much input waits past them.
constexpr size_t kInputMargin = 256;

// The payload is one stream, and a chain cannot start at a code boundary it
// does not know. Helper chains start at arbitrary bytes further on and decode
// from there: a Huffman code falls back into step with the true boundaries
// within a few symbols. The chain before a helper then steps symbol by symbol
// until it stands where the helper began one of its first lookups; from that
// point both decode the same, and the helper's output is taken from there.
// Should the helper never meet the true boundaries, its work is dropped and
// the chain before it decodes that part itself, so the result never depends
// on the meeting.
constexpr int kChains = 4;
constexpr size_t kChainBytes = 8192;    // input per chain and segment
constexpr size_t kMinChainBytes = 1024;  // below this, one chain does it all
constexpr int kSyncPoints = 64;          // lookups a helper records to be met at
constexpr size_t kSegmentInput = kChains * kChainBytes;

// A symbol takes at least one bit, and a chain may run one group past its stop.
constexpr size_t MaxSymbols(size_t inputBytes) { return 8 * (inputBytes + kInputMargin); }
constexpr size_t kOutputSlack = DecodeChain::kMaxSymbolsPerGroup + 4;
constexpr size_t kSegmentOutput = MaxSymbols(kSegmentInput) + kOutputSlack;
constexpr size_t kScratchSize = MaxSymbols(kChainBytes) + kOutputSlack;

struct SyncPoint {
  uint64_t position;  // bit offset in the payload window
  size_t produced;    // helper output before that lookup
};

struct Helper {
  DecodeChain chain;
  SyncPoint points[kSyncPoints];
  int pointCount = 0;
};

struct DecodeJob {
  const uint32_t* entries;
  const TNodePohon* root;
  PayloadWindow& in;
  OutputBlocks& out;
  uint8_t* scratch[kChains - 1];
  uint64_t symbolCount;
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

// Decodes about kChains * share bytes of input from where `x` stands, with
// the output in `job.out`. The caller makes sure the output cannot pass the
// symbol count.
VKZ_ALWAYS_INLINE void DecodeSegment(DecodeJob& job, DecodeChain& x, size_t share) {
  const uint8_t* base = job.in.Base();
  const uint8_t* starts[kChains + 1];
  for (int k = 0; k <= kChains; ++k) starts[k] = x.next + k * share;
  job.out.Reserve(kSegmentOutput);
  x.out = job.out.End();
  x.stop = starts[1];
  Helper helpers[kChains - 1];
  for (int k = 1; k < kChains; ++k) {
    Helper& helper = helpers[k - 1];
    helper.chain = DecodeChain{};
    helper.chain.next = starts[k];
    helper.chain.stop = starts[k + 1];
    helper.chain.out = job.scratch[k - 1];
    RecordSyncPoints(helper, job.entries, base);
  }
  DecodeChain* chains[kChains] = {&x};
  for (int k = 1; k < kChains; ++k) chains[k] = &helpers[k - 1].chain;
  RunChains(job.entries, chains, std::make_index_sequence<kChains>{});
  for (int k = 1; k < kChains; ++k) {
    while (x.Open()) x.Group(job.entries);
    const Helper& helper = helpers[k - 1];
    const int met = FindSyncPoint(x, helper, base, job.root);
    if (met >= 0) {
      job.out.SetEnd(x.out);
      const uint8_t* from = job.scratch[k - 1] + helper.points[met].produced;
      job.out.Append(from, helper.chain.out - from);
      job.out.Reserve(kSegmentOutput);
      x = helper.chain;
      x.out = job.out.End();
    } else {
      x.stop = starts[k + 1];
    }
  }
  job.out.SetEnd(x.out);
}

// The last bits of the stream, where padding may look like the start of a
// code: one bit at a time, and nothing for a code the payload cuts off.
bool DecodeLastSymbol(DecodeJob& job, DecodeChain& x) {
  const TNodePohon* node = job.root;
  do {
    if (x.count == 0) {
      if (x.next == job.in.End()) job.in.TopUp(x.next);
      if (x.next == job.in.End()) return false;
      x.bits = uint64_t{*x.next++} << 56;
      x.count = 8;
    }
    node = ChildOf(node, static_cast<int>(x.bits >> 63));
    x.Consume(1);
  } while (!IsLeaf(node));
  job.out.Reserve(1);
  uint8_t* end = job.out.End();
  *end = node->symbol;
  job.out.SetEnd(end + 1);
  return true;
}

VKZ_ALWAYS_INLINE uint64_t DecodeAll(DecodeJob& job) {
  DecodeChain x;
  x.next = job.in.Base();
  uint64_t produced = 0;
  while (produced < job.symbolCount) {
    job.in.TopUp(x.next);
    const uint64_t remaining = job.symbolCount - produced;
    const size_t waiting = job.in.End() - x.next;
    const size_t usable = waiting > kInputMargin ? waiting - kInputMargin : 0;
    // Each chain's share of the input, small enough that the segment's
    // symbols cannot pass the count.
    const uint64_t countedInput = remaining / 8;
    const uint64_t countShare = countedInput > kInputMargin ? (countedInput - kInputMargin) / kChains : 0;
    const size_t share = static_cast<size_t>(std::min<uint64_t>({kChainBytes, usable / kChains, countShare}));
    if (share >= kMinChainBytes) {
      DecodeSegment(job, x, share);
    } else if (usable > 0 && remaining >= DecodeChain::kMaxSymbolsPerGroup) {
      // One chain, stopping where one more group could pass the count.
      job.out.Reserve(kBlockSize + kOutputSlack);
      x.out = job.out.End();
      x.stop = x.next + usable;
      const uint8_t* outStop =
          x.out + std::min<uint64_t>(kBlockSize, remaining - (DecodeChain::kMaxSymbolsPerGroup - 1));
      while (x.Open() && x.out < outStop) x.Group(job.entries);
      job.out.SetEnd(x.out);
    } else if (!DecodeLastSymbol(job, x)) {
      break;
    }
    produced = job.out.Total();
  }
  return produced;
}

uint64_t DecodeAllPlain(DecodeJob& job) { return DecodeAll(job); }

#if VKZ_HAS_BMI2_VARIANT
VKZ_TARGET_BMI2 uint64_t DecodeAllBmi2(DecodeJob& job) { return DecodeAll(job); }
#endif

uint64_t DecodeAllBest(DecodeJob& job) {
#if VKZ_HAS_BMI2_VARIANT
  if (CpuHasBmi2()) return DecodeAllBmi2(job);
#endif
  return DecodeAllPlain(job);
}

}  // namespace

FastDecoder::FastDecoder(const TNodePohon* root) : root_(root) {
  if (root != nullptr && !IsLeaf(root)) table_.emplace(root);
}

uint64_t FastDecoder::Decode(ByteSource& payload, uint64_t symbolCount, ByteSink& out) const {
  if (root_ == nullptr) return 0;
  if (!table_) return DecodeSingleLeaf(payload, symbolCount, out);
  return DecodeWithTable(payload, symbolCount, out);
}

// Every bit is one symbol: only the number of bits matters.
uint64_t FastDecoder::DecodeSingleLeaf(ByteSource& payload, uint64_t symbolCount, ByteSink& out) const {
  std::vector<uint8_t> input(kBlockSize);
  const std::vector<uint8_t> symbols(kBlockSize, root_->symbol);
  uint64_t produced = 0;
  uint64_t waiting = 0;
  for (size_t n = payload.Read(input.data(), kBlockSize); n > 0; n = payload.Read(input.data(), kBlockSize)) {
    const uint64_t take = std::min<uint64_t>(uint64_t{8} * n, symbolCount - produced);
    produced += take;
    waiting += take;
    for (; waiting >= kBlockSize; waiting -= kBlockSize) out.Write(symbols.data(), kBlockSize);
  }
  if (waiting > 0) out.Write(symbols.data(), waiting);
  return produced;
}

uint64_t FastDecoder::DecodeWithTable(ByteSource& payload, uint64_t symbolCount, ByteSink& out) const {
  PayloadWindow in(payload, kInputMargin + kSegmentInput);
  // Room for a segment, with enough blocks ahead of it that the pending
  // output rarely has to be moved to the front.
  OutputBlocks blocks(out, 8 * kBlockSize + kSegmentOutput);
  std::vector<std::unique_ptr<uint8_t[]>> scratch;
  DecodeJob job{table_->Entries(), root_, in, blocks, {}, symbolCount};
  for (uint8_t*& buffer : job.scratch) {
    scratch.emplace_back(new uint8_t[kScratchSize]);
    buffer = scratch.back().get();
  }
  const uint64_t produced = DecodeAllBest(job);
  in.Drain();
  blocks.Finish();
  return produced;
}

uint64_t DecodePayloadFast(const TNodePohon* root, ByteSource& payload, uint64_t symbolCount, ByteSink& out) {
  if (root == nullptr) return 0;
  return FastDecoder(root).Decode(payload, symbolCount, out);
}

}  // namespace vkz
