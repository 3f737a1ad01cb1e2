// The table-driven payload coder against the literal reference, on codes and
// payloads made from arbitrary bytes. Decoding untrusted payloads must give the
// same bytes, the same count, the same reads and the same writes; packing must
// give the same bits in the same writes, and unpack to what was packed.
//
// Input: flags, symbol count n, symbol offset, 4-byte symbol budget, n weight
// bytes, then the payload (which also serves as the message to pack).
//   flags bit 0: weights grow like Fibonacci numbers, for the longest codes a
//                32-bit total allows; bits 1-2: how reads and writes are cut.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "archive/literal_payload.h"
#include "core/fast_coder.h"
#include "core/huffman.h"
#include "core/memory_streams.h"

namespace {

using Bytes = std::vector<uint8_t>;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz_payload: %s\n", what);
  std::abort();
}

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return offset_ < size_ ? data_[offset_++] : 0; }
  uint32_t Word() {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = value << 8 | Byte();
    return value;
  }
  Bytes Rest() const { return offset_ < size_ ? Bytes(data_ + offset_, data_ + size_) : Bytes(); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t offset_ = 0;
};

// Short reads are legal for a source; both decoders must cope alike.
const std::vector<size_t> kPieces[4] = {{65536}, {1}, {3, 7, 65536}, {4096, 1, 513}};

// Byte counts of n distinct symbols; the total stays a signed 32-bit value,
// as the archive header requires.
vkz::FreqTable Counts(Reader& in, bool fibonacci, std::vector<uint8_t>& symbols) {
  const unsigned n = in.Byte();
  const uint8_t offset = in.Byte();
  vkz::FreqTable counts{};
  int64_t total = 0;
  int64_t previous = 0;
  int64_t last = 1;
  for (unsigned i = 0; i < n; ++i) {
    const uint8_t weight = in.Byte();
    int64_t count = weight + 1;
    if (fibonacci) {
      count = previous + last + weight % 3;
      previous = last;
      last = count;
    }
    if (total + count > INT32_MAX) break;
    total += count;
    const uint8_t symbol = static_cast<uint8_t>(i * 167 + offset);  // 167 is odd: all distinct
    counts[symbol] = static_cast<int32_t>(count);
    symbols.push_back(symbol);
  }
  return counts;
}

// The decoder as the runs use it, its tables built once per input: building
// them is most of the cost of a small input under the sanitizers.
class FastDecode {
 public:
  explicit FastDecode(const vkz::TNodePohon* root) {
    if (root != nullptr) decoder_.emplace(root);
  }
  uint64_t operator()(vkz::ByteSource& payload, uint64_t symbolCount, vkz::ByteSink& out) const {
    return decoder_ ? decoder_->Decode(payload, symbolCount, out)
                    : vkz::DecodePayloadFast(nullptr, payload, symbolCount, out);
  }

 private:
  std::optional<vkz::FastDecoder> decoder_;
};

void CompareDecoders(const vkz::TNodePohon* root, const FastDecode& decode, const Bytes& payload,
                     uint64_t symbolCount, const std::vector<size_t>& pieces) {
  vkz::ChoppedSource literalSource(payload, pieces);
  vkz::ChoppedSource fastSource(payload, pieces);
  vkz::VectorSink literalOut;
  vkz::VectorSink fastOut;
  const uint64_t literal = vkz::DecodePayloadLiteral(root, literalSource, symbolCount, literalOut);
  const uint64_t fast = decode(fastSource, symbolCount, fastOut);
  if (fast != literal) Fail("decoders produce different counts");
  if (fastOut.bytes != literalOut.bytes) Fail("decoders produce different bytes");
  if (fastOut.writes != literalOut.writes) Fail("decoders write in different blocks");
  if (fastSource.reads != literalSource.reads) Fail("decoders read differently");
}

void Pack(auto& writer, const Bytes& message, size_t piece) {
  for (size_t at = 0; at < message.size(); at += piece)
    writer.Encode(message.data() + at, std::min(piece, message.size() - at));
  writer.Finish();
}

void CompareWriters(const vkz::HuffmanState& huffman, const FastDecode& decode, const Bytes& message, size_t piece) {
  vkz::VectorSink literalOut;
  vkz::VectorSink fastOut;
  vkz::LiteralPayloadWriter literal(huffman.codeTable, literalOut);
  vkz::FastPayloadWriter fast(huffman.codeTable, fastOut);
  Pack(literal, message, piece);
  Pack(fast, message, piece);
  if (fastOut.bytes != literalOut.bytes) Fail("writers produce different bits");
  if (fastOut.writes != literalOut.writes) Fail("writers write in different blocks");

  vkz::MemorySource packed(fastOut.bytes);
  vkz::VectorSink unpacked;
  if (decode(packed, message.size(), unpacked) != message.size() ||
      unpacked.bytes != message)
    Fail("a packed message does not unpack to itself");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader in(data, size);
  const uint8_t flags = in.Byte();
  std::vector<uint8_t> symbols;
  vkz::HuffmanState huffman;
  huffman.freqTable = Counts(in, flags & 1, symbols);
  const uint64_t symbolCount = in.Word();
  const Bytes payload = in.Rest();
  const std::vector<size_t>& pieces = kPieces[(flags >> 1) & 3];

  huffman.FillList();
  huffman.BuildTree();
  const FastDecode decode(huffman.Root());
  CompareDecoders(huffman.Root(), decode, payload, symbolCount, pieces);

  if (!symbols.empty()) {
    huffman.AssignCodes();
    Bytes message(payload.size());
    for (size_t i = 0; i < payload.size(); ++i) message[i] = symbols[payload[i] % symbols.size()];
    CompareWriters(huffman, decode, message, pieces.front());
  }
  huffman.ReleaseTree();
  return 0;
}
