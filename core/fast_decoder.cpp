#include "core/fast_decoder.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "core/byte_count.h"
#include "core/fast_decode_range.h"
#include "core/huffman.h"
#include "core/part_ring.h"

namespace vkz {
namespace {

// Parts read ahead of the one being handed on. Fixed, so that when the
// calling thread reads and when it writes never depends on the workers.
constexpr size_t kPartsInFlight = 4;
// A part holds this many bytes of the next one after its own: a code that
// starts in the part ends within them.
constexpr size_t kMargin = 256;
static_assert(DecodeOptions::kMinPartBytes >= kMargin);

// Where the true stream of a part begins, once the calling thread knows it:
// a worker that takes the part up after that decodes from there and need
// not guess.
struct KnownStart {
  std::mutex mutex;
  uint64_t part = 0;
  uint64_t startBit = 0;   // in that part
  uint64_t remaining = 0;  // symbols still wanted
};

struct Decoding {
  const uint32_t* entries;
  size_t entryCount;
  const TNodePohon* root;
  unsigned stepBits;
  size_t partBytes;
  bool counting;
  bool guessEveryStart;
  KnownStart known;
};

class PayloadPart : public Task {
 public:
  explicit PayloadPart(Decoding& decoding)
      : decoding_(decoding),
        input_(new uint8_t[decoding.partBytes + kBlockSize + kMargin + kRangeSlack]),
        output_(new uint8_t[RangeOutputBytes(decoding.partBytes + kBlockSize + kMargin)]) {}

  void Start(uint64_t index, uint64_t firstByte) {
    index_ = index;
    firstBit_ = 8 * firstByte;
    bytes = 0;
  }
  uint8_t* ReadPlace() { return input_.get() + bytes; }
  const uint8_t* Input() const { return input_.get(); }

  // Takes the first bytes of the part after this one, where codes that
  // start here end; the last part takes none.
  void Close(const uint8_t* following, size_t followingBytes) {
    if (followingBytes > 0) std::memcpy(input_.get() + bytes, following, followingBytes);
    dataBytes_ = bytes + followingBytes;
    std::memset(input_.get() + dataBytes_, 0, kRangeSlack);
  }

  uint64_t Index() const { return index_; }
  uint64_t FirstBit() const { return firstBit_; }

  RangeInput Range(uint64_t maxSymbols) const {
    return {decoding_.entries,        decoding_.root,      decoding_.stepBits, input_.get(),
            8 * uint64_t{dataBytes_}, 8 * uint64_t{bytes}, maxSymbols,         decoding_.entryCount};
  }

  size_t bytes = 0;  // the part's own bytes

  // What the worker did.
  bool guessed = false;
  uint64_t startBit = 0;
  RangeResult result;
  uint64_t counts[256];  // of the output from result.countedFrom on, when counting
  uint8_t* Output() { return output_.get(); }
  // Decodes the part again, as DecodeRange would from `start`.
  void Redecode(const RangeInput& in, uint64_t start) {
    DecodeRange(in, start, false, output_.get(), result, decoding_.counting ? counts : nullptr);
  }

 protected:
  void Run() override {
    uint64_t maxSymbols = UINT64_MAX;
    guessed = true;
    startBit = 0;
    {
      std::lock_guard<std::mutex> guard(decoding_.known.mutex);
      if (decoding_.known.part == index_ && !decoding_.guessEveryStart) {
        guessed = false;
        startBit = decoding_.known.startBit;
        maxSymbols = decoding_.known.remaining;
      }
    }
    DecodeRange(Range(maxSymbols), startBit, guessed, output_.get(), result, decoding_.counting ? counts : nullptr);
  }

 private:
  Decoding& decoding_;
  std::unique_ptr<uint8_t[]> input_;
  std::unique_ptr<uint8_t[]> output_;
  uint64_t index_ = 0;
  uint64_t firstBit_ = 0;
  size_t dataBytes_ = 0;
};

// The calling thread's side: takes the parts in order, finds where each
// one's true stream begins and what of the worker's output is right, and
// hands the bytes on.
class PartCollector {
 public:
  PartCollector(Decoding& decoding, uint64_t symbolCount, ByteSink& out, uint64_t* counts)
      : decoding_(decoding), symbolCount_(symbolCount), out_(out), counts_(counts) {
    Publish(0, 0);
  }

  bool Done() const { return produced_ == symbolCount_; }
  uint64_t Produced() const { return produced_; }

  void Collect(PayloadPart& part) {
    // Nothing more once every symbol is there, or once the data ended
    // inside a code in the part before.
    if (Done() || nextStart_ < part.FirstBit()) return;
    const uint64_t remaining = symbolCount_ - produced_;
    const uint64_t start = nextStart_ - part.FirstBit();
    const RangeInput in = part.Range(remaining);
    head_.clear();
    size_t from = 0;
    uint64_t end = part.result.endBit;
    if (part.guessed || part.startBit != start) {
      const int met = Meet(part, in, start);
      if (met >= 0) {
        from = part.result.points[met].produced;
      } else {
        // The guess never came into step (or the stream ended first): the
        // part is decoded again here.
        head_.clear();
        part.Redecode(in, start);
        end = part.result.endBit;
      }
    }
    const uint8_t* output = part.Output() + from;
    const size_t headTaken = static_cast<size_t>(std::min<uint64_t>(head_.size(), remaining));
    const size_t taken = static_cast<size_t>(std::min<uint64_t>(part.result.produced - from, remaining - headTaken));
    if (counts_ != nullptr) {
      // The worker counted from its last recorded lookup on; what is taken
      // before that is counted here.
      CountBytes(head_.data(), headTaken, counts_);
      const size_t countedFrom = part.result.countedFrom;
      if (from + taken == part.result.produced && from <= countedFrom) {
        CountBytes(output, countedFrom - from, counts_);
        for (int v = 0; v < 256; ++v) counts_[v] += part.counts[v];
      } else {
        CountBytes(output, taken, counts_);
      }
    }
    if (headTaken > 0) out_.Write(head_.data(), headTaken);
    if (taken > 0) out_.Write(output, taken);
    produced_ += headTaken + taken;
    nextStart_ = part.FirstBit() + end;
    const uint64_t stop = 8 * uint64_t{part.bytes};
    if (end >= stop) Publish(part.Index() + 1, end - stop);
  }

 private:
  // Steps the true stream from `start` one symbol at a time into head_ until
  // it stands where the guess began a recorded lookup, and returns that
  // lookup; -1 when it passes them all or ends first.
  int Meet(const PayloadPart& part, const RangeInput& in, uint64_t start) {
    if (!part.guessed) return -1;
    const RangeResult& guess = part.result;
    uint64_t position = start;
    int j = 0;
    for (;;) {
      while (j < guess.pointCount && guess.points[j].position < position) ++j;
      if (j == guess.pointCount) return -1;
      if (guess.points[j].position == position) return j;
      uint8_t symbol;
      if (position >= in.stopBit || head_.size() == in.maxSymbols || !DecodeOneSymbol(in, position, symbol)) return -1;
      head_.push_back(symbol);
    }
  }

  void Publish(uint64_t part, uint64_t startBit) {
    std::lock_guard<std::mutex> guard(decoding_.known.mutex);
    decoding_.known.part = part;
    decoding_.known.startBit = startBit;
    decoding_.known.remaining = symbolCount_ - produced_;
  }

  Decoding& decoding_;
  uint64_t symbolCount_;
  ByteSink& out_;
  uint64_t* counts_;
  uint64_t produced_ = 0;
  uint64_t nextStart_ = 0;  // bit of the payload where the next symbol starts
  std::vector<uint8_t> head_;
};

uint64_t DecodeParts(Decoding& decoding, ByteSource& payload, uint64_t symbolCount, ByteSink& out,
                     const DecodeOptions& options) {
  WorkerPool callingThreadOnly(1);
  WorkerPool& pool = options.pool != nullptr ? *options.pool : callingThreadOnly;
  PartCollector collector(decoding, symbolCount, out, options.counts);
  std::vector<std::unique_ptr<PayloadPart>> parts;
  for (size_t i = 0; i < kPartsInFlight; ++i) parts.push_back(std::make_unique<PayloadPart>(decoding));
  PartRing<PayloadPart> ring(pool, std::move(parts), [&](PayloadPart& part) { collector.Collect(part); });
  auto submit = [&](PayloadPart& part) {
    if (!collector.Done()) ring.Submit(part);
  };

  PayloadPart* waiting = nullptr;  // filled, but the bytes after it not yet read
  uint64_t index = 0;
  uint64_t firstByte = 0;
  bool ended = false;
  while (!ended) {
    PayloadPart& part = ring.Next();
    part.Start(index++, firstByte);
    while (part.bytes < decoding.partBytes && !ended) {
      const size_t n = payload.Read(part.ReadPlace(), kBlockSize);
      ended = n == 0;
      part.bytes += n;
      if (waiting != nullptr && (part.bytes >= kMargin || ended)) {
        waiting->Close(part.Input(), std::min(part.bytes, kMargin));
        submit(*waiting);
        waiting = nullptr;
      }
    }
    firstByte += part.bytes;
    if (!ended) {
      waiting = &part;
    } else if (part.bytes > 0) {
      part.Close(nullptr, 0);
      submit(part);
    }
  }
  ring.Finish();
  return collector.Produced();
}

}  // namespace

FastDecoder::FastDecoder(const TNodePohon* root) : root_(root) {
  if (root != nullptr && !IsLeaf(root)) table_.emplace(root);
}

uint64_t FastDecoder::Decode(ByteSource& payload, uint64_t symbolCount, ByteSink& out,
                             const DecodeOptions& options) const {
  if (root_ == nullptr) return 0;
  if (!table_) return DecodeSingleLeaf(payload, symbolCount, out, options.counts);
  Decoding decoding{table_->Entries(),
                    table_->Bytes() / sizeof(uint32_t),
                    root_,
                    LookupBits(root_),
                    std::max(options.partBytes, DecodeOptions::kMinPartBytes),
                    options.counts != nullptr,
                    options.guessEveryStart,
                    {}};
  return DecodeParts(decoding, payload, symbolCount, out, options);
}

// Every bit is one symbol: only the number of bits matters.
uint64_t FastDecoder::DecodeSingleLeaf(ByteSource& payload, uint64_t symbolCount, ByteSink& out,
                                       uint64_t* counts) const {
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
  if (counts != nullptr) counts[root_->symbol] += produced;
  return produced;
}

uint64_t DecodePayloadFast(const TNodePohon* root, ByteSource& payload, uint64_t symbolCount, ByteSink& out,
                           const DecodeOptions& options) {
  if (root == nullptr) return 0;
  return FastDecoder(root).Decode(payload, symbolCount, out, options);
}

}  // namespace vkz
