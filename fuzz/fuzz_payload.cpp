// The table-driven payload coder against the literal reference, on codes and
// payloads made from arbitrary bytes. Decoding untrusted payloads must give the
// same bytes, the same count and the same reads; packing must give the same
// bits in the same writes, and unpack to what was packed.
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

#include "core/fast_coder.h"
#include "core/huffman.h"
#include "fuzz/fuzz_input.h"
#include "support/literal_payload.h"
#include "support/memory_streams.h"

namespace {

using Bytes = std::vector<uint8_t>;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz_payload: %s\n", what);
  std::abort();
}

using Reader = vkz::fuzz::InputReader;

// Short reads are legal for a source; both decoders must cope alike.
const std::vector<size_t> kPieces[4] = {{65536}, {1}, {3, 7, 65536}, {4096, 1, 513}};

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

void CompareDecoders(const vkz::TNodePohon* root, const FastDecode& decode, const Bytes& payload, uint64_t symbolCount,
                     const std::vector<size_t>& pieces) {
  vkz::test::ChoppedSource literalSource(payload, pieces);
  vkz::test::ChoppedSource fastSource(payload, pieces);
  vkz::test::VectorSink literalOut;
  vkz::test::VectorSink fastOut;
  const uint64_t literal = vkz::DecodePayloadLiteral(root, literalSource, symbolCount, literalOut);
  const uint64_t fast = decode(fastSource, symbolCount, fastOut);
  if (fast != literal) Fail("decoders produce different counts");
  if (fastOut.bytes != literalOut.bytes) Fail("decoders produce different bytes");
  if (fastSource.reads != literalSource.reads) Fail("decoders read differently");
}

void Pack(auto& writer, const Bytes& message, size_t piece) {
  for (size_t at = 0; at < message.size(); at += piece)
    writer.Encode(message.data() + at, std::min(piece, message.size() - at));
  writer.Finish();
}

void CompareWriters(const vkz::HuffmanState& huffman, const FastDecode& decode, const Bytes& message, size_t piece) {
  vkz::test::VectorSink literalOut;
  vkz::test::VectorSink fastOut;
  vkz::LiteralPayloadWriter literal(huffman.codeTable, literalOut);
  vkz::FastPayloadWriter fast(huffman.codeTable, fastOut);
  Pack(literal, message, piece);
  Pack(fast, message, piece);
  if (fastOut.bytes != literalOut.bytes) Fail("writers produce different bits");
  if (fastOut.writes != literalOut.writes) Fail("writers write in different blocks");

  vkz::test::MemorySource packed(fastOut.bytes);
  vkz::test::VectorSink unpacked;
  if (decode(packed, message.size(), unpacked) != message.size() || unpacked.bytes != message)
    Fail("a packed message does not unpack to itself");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader in(data, size);
  const uint8_t flags = in.Byte();
  std::vector<uint8_t> symbols;
  vkz::HuffmanState huffman;
  huffman.freqTable = vkz::fuzz::DrawCounts(in, flags & 1, symbols);
  const uint64_t symbolCount = in.Number(4);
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
