#include "core/fast_decoder.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <vector>

#include "core/fast_bits.h"
#include "core/huffman.h"

namespace vkz {
namespace {

using Table = FastDecodeTable;

// One group is a refill and four lookups, each yielding at most three symbols.
constexpr int kStepsPerGroup = 4;
constexpr uint64_t kSymbolsPerGroup = kStepsPerGroup * Table::kMaxSymbolsPerEntry;
static_assert(kStepsPerGroup * Table::kRootBits <= 56, "a refill must cover a whole group");
// A group reads at most four codes of up to 255 bits plus one 8-byte load,
// so the fast loop runs only while this much input waits past the read point.
constexpr size_t kInputMargin = 256;
// Past the end of a block: a group's symbols and the last 4-byte store.
constexpr size_t kOutputSlack = kSymbolsPerGroup + 4;

// The payload as a stream of bits, fed from the source block by block. The
// top `count` bits of `bits` are the next bits of the stream; the bits below
// them are either zero or the stream's own following bits, which lets a
// refill OR 8 bytes in without masking.
class PayloadBits {
 public:
  explicit PayloadBits(ByteSource& source)
      : source_(source), buffer_(new uint8_t[kInputMargin + kBlockSize]), next(buffer_.get()), end(buffer_.get()) {}

  // Reads blocks until kInputMargin bytes wait past `next` or the payload ends.
  void TopUp() {
    while (!ended_ && static_cast<size_t>(end - next) < kInputMargin) {
      const size_t rest = end - next;
      std::memmove(buffer_.get(), next, rest);
      next = buffer_.get();
      end = next + rest;
      const size_t n = source_.Read(buffer_.get() + rest, kBlockSize);
      ended_ = n == 0;
      end += n;
    }
  }

  // Reads the rest of the payload without using it.
  void Drain() {
    while (!ended_) ended_ = source_.Read(buffer_.get(), kBlockSize) == 0;
  }

  // One bit at a time for the last bits of the stream; false at its end.
  bool NextBit(unsigned& bit) {
    if (count == 0) {
      if (next == end) TopUp();
      if (next == end) return false;
      bits = uint64_t{*next++} << 56;
      count = 8;
    }
    bit = static_cast<unsigned>(bits >> 63);
    bits <<= 1;
    --count;
    return true;
  }

 private:
  ByteSource& source_;
  std::unique_ptr<uint8_t[]> buffer_;
  bool ended_ = false;

 public:
  // Public for the decoding loop, which keeps them in registers.
  uint64_t bits = 0;
  unsigned count = 0;
  const uint8_t* next;
  const uint8_t* end;
};

// Collects decoded bytes and passes them on in blocks of 65,536 bytes.
class BlockWriter {
 public:
  explicit BlockWriter(ByteSink& sink) : sink_(sink), buffer_(new uint8_t[kBlockSize + kOutputSlack]) {}

  uint8_t* Data() { return buffer_.get(); }

  void EmitFullBlock() {
    if (fill < kBlockSize) return;
    sink_.Write(buffer_.get(), kBlockSize);
    fill -= kBlockSize;
    std::memmove(buffer_.get(), buffer_.get() + kBlockSize, fill);
  }

  void Finish() {
    if (fill > 0) sink_.Write(buffer_.get(), fill);
    fill = 0;
  }

  size_t fill = 0;

 private:
  ByteSink& sink_;
  std::unique_ptr<uint8_t[]> buffer_;
};

// Writes an entry's symbols; the caller advances by their count, so a later
// store overwrites the bytes that were not symbols.
inline void StoreSymbols(uint8_t* out, uint32_t symbols) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, &symbols, 4);
  } else {
    out[0] = static_cast<uint8_t>(symbols);
    out[1] = static_cast<uint8_t>(symbols >> 8);
    out[2] = static_cast<uint8_t>(symbols >> 16);
  }
}

// Decodes whole groups while the output stays below `outStop` and enough
// input waits. Returns the new output position.
uint8_t* DecodeGroups(const uint32_t* entries, PayloadBits& in, uint8_t* out, const uint8_t* outStop) {
  uint64_t bits = in.bits;
  unsigned count = in.count;
  const uint8_t* next = in.next;
  const uint8_t* const inStop = in.end - kInputMargin;

  // Needs 8 readable bytes at `next`; leaves at least 56 bits valid.
  auto refill = [&] {
    bits |= LoadBigEndian64(next) >> count;
    next += (63 - count) >> 3;
    count |= 56;
  };
  auto step = [&] {
    uint32_t entry = entries[bits >> (64 - Table::kRootBits)];
    if (Table::SymbolCount(entry) == 0) [[unlikely]] {
      // A code longer than the root table's bits: follow the links. Each
      // subtable takes at most kSubBits after a refill, so the group's
      // remaining lookups still find their bits.
      do {
        bits <<= Table::Consumed(entry);
        count -= Table::Consumed(entry);
        refill();
        entry = entries[Table::LinkOffset(entry) + (bits >> (64 - Table::LinkWidth(entry)))];
      } while (Table::SymbolCount(entry) == 0);
    }
    StoreSymbols(out, entry >> 8);
    out += Table::SymbolCount(entry);
    bits <<= Table::Consumed(entry);
    count -= Table::Consumed(entry);
  };

  while (out < outStop && next <= inStop) {
    refill();
    step();
    step();
    step();
    step();
  }
  in.bits = bits;
  in.count = count;
  in.next = next;
  return out;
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
  PayloadBits in(payload);
  BlockWriter writer(out);
  const uint32_t* entries = table_->Entries();
  uint64_t produced = 0;
  while (produced < symbolCount) {
    in.TopUp();
    const uint64_t remaining = symbolCount - produced;
    if (static_cast<size_t>(in.end - in.next) >= kInputMargin && remaining >= kSymbolsPerGroup) {
      // Stop where one more group could pass the block end or the count.
      const uint64_t room = std::min<uint64_t>(kBlockSize - writer.fill, remaining - (kSymbolsPerGroup - 1));
      uint8_t* start = writer.Data() + writer.fill;
      const uint8_t* stop = DecodeGroups(entries, in, start, start + room);
      produced += stop - start;
      writer.fill += stop - start;
    } else {
      // The last symbols and the end of the stream, where padding bits may
      // look like the start of a code: one bit at a time.
      const TNodePohon* node = root_;
      unsigned bit = 0;
      bool cut = false;
      do {
        cut = !in.NextBit(bit);
        if (!cut) node = ChildOf(node, static_cast<int>(bit));
      } while (!cut && !IsLeaf(node));
      if (cut) break;
      writer.Data()[writer.fill++] = node->symbol;
      ++produced;
    }
    writer.EmitFullBlock();
  }
  in.Drain();
  writer.Finish();
  return produced;
}

uint64_t DecodePayloadFast(const TNodePohon* root, ByteSource& payload, uint64_t symbolCount, ByteSink& out) {
  if (root == nullptr) return 0;
  return FastDecoder(root).Decode(payload, symbolCount, out);
}

}  // namespace vkz
