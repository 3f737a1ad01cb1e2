// The table-driven decoder against the literal reference on payloads of
// hundreds of kilobytes: long enough that the decoder splits its input among
// several chains and has to find where they meet. The input does not hold the
// payload; it describes it, so that short inputs reach every path:
//   - a code shape: byte counts as an archive holds them (Fibonacci-like ones
//     too, up to the 44-bit codes a signed 32-bit total allows), a hand-made
//     tree of any shape up to 256 leaves (deeper than any archive's), a lone
//     leaf, or no tree at all;
//   - a message coded with that tree, or random bits, and its length;
//   - damage done to the payload, how its reads are cut, and how many symbols
//     the decoders are asked for.
// Whatever the payload holds, both loops of the fast decoder (portable and
// BMI2) must produce the same bytes, the same count and the same reads as the
// reference, and count the bytes as they are; on the calling thread alone or
// on workers, with parts of the size the input asks for, each part decoded
// from a guess at its start if the input says so. The fast packer must code
// the message into the bits a plain bit-by-bit packer gives, in the writer's
// blocks, also when it codes stretches apart and joins them.
//
// Input (missing bytes read as 0):
//   byte 0      shape (mod 4): 0 counts, 1 Fibonacci-like counts, 2 hand-made
//               tree, 3 lone leaf or no tree
//   byte 1      bits 0-1 how message symbols are drawn, bit 2 random payload
//               instead of a message, bits 3-4 how reads are cut, bits 5-7
//               damage
//   bytes 2-5   seed
//   bytes 6-8   length: symbols of the message or bytes of a random payload
//   byte 9      symbols asked of the decoders (mod 5): as many as coded, fewer,
//               more, far more, none; the rest (byte / 5): bits 0-1 workers
//               - 1 (at most 3), bit 2 every part decoded from a guess, bits
//               3-5 the size of a part
//   rest        the shape: for counts, what DrawCounts reads; for a hand-made
//               tree, its shape in preorder, one bit a node (1 internal, 0
//               leaf); for shape 3, a byte whose low bit asks for a lone leaf,
//               and its symbol
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/byte_count.h"
#include "core/fast_bits.h"
#include "core/fast_coder.h"
#include "core/huffman.h"
#include "core/worker_pool.h"
#include "fuzz/fuzz_input.h"
#include "support/literal_payload.h"
#include "support/memory_streams.h"

namespace {

using Bytes = std::vector<uint8_t>;
using vkz::TNodePohon;

// Long enough for several segments of four chains; the reference decoder
// walks every bit of it, which bounds the speed of the whole target.
constexpr size_t kMaxPayload = 256 * 1024;
constexpr uint64_t kMaxSymbols = uint64_t{1} << 22;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz_payload_shapes: %s\n", what);
  std::abort();
}

using Reader = vkz::fuzz::InputReader;
using vkz::fuzz::Random;

// Short reads are legal for a source; both decoders must cope alike.
const std::vector<size_t> kPieces[4] = {{65536}, {65536, 1}, {3, 7, 65536}, {4096, 1, 513}};

// The tree under test, however it was made. Hand-made nodes live in `nodes`;
// a tree from counts lives in `huffman`.
struct Shape {
  vkz::HuffmanState huffman;
  std::vector<TNodePohon> nodes;
  const TNodePohon* root = nullptr;
  ~Shape() { huffman.ReleaseTree(); }
};

void CountsShape(Reader& in, bool fibonacci, Shape& shape) {
  std::vector<uint8_t> symbols;
  shape.huffman.freqTable = vkz::fuzz::DrawCounts(in, fibonacci, symbols);
  shape.huffman.FillList();
  shape.huffman.BuildTree();
  shape.root = shape.huffman.Root();
}

// A full binary tree read in preorder. Leaves take the symbols of a shuffled
// alphabet; past 255 internal nodes every node is a leaf.
TNodePohon* HandMadeNode(Reader& in, unsigned& bitsLeft, uint8_t& bits, std::vector<TNodePohon>& nodes,
                         unsigned& internals, const Bytes& alphabet, size_t& leaves) {
  if (bitsLeft == 0) {
    bits = in.Byte();
    bitsLeft = 8;
  }
  const bool internal = (bits >> --bitsLeft) & 1;
  nodes.emplace_back();
  TNodePohon* node = &nodes.back();
  if (internal && internals < 255) {
    ++internals;
    node->left = HandMadeNode(in, bitsLeft, bits, nodes, internals, alphabet, leaves);
    node->right = HandMadeNode(in, bitsLeft, bits, nodes, internals, alphabet, leaves);
  } else {
    node->symbol = alphabet[leaves++];
  }
  return node;
}

void HandMadeShape(Reader& in, Random& random, Shape& shape) {
  Bytes alphabet(256);
  for (int v = 0; v < 256; ++v) alphabet[v] = static_cast<uint8_t>(v);
  for (int v = 255; v > 0; --v) std::swap(alphabet[v], alphabet[random.Below(v + 1)]);
  shape.nodes.reserve(511);  // 255 internal nodes and 256 leaves: no node ever moves
  unsigned bitsLeft = 0;
  uint8_t bits = 0;
  unsigned internals = 0;
  size_t leaves = 0;
  shape.root = HandMadeNode(in, bitsLeft, bits, shape.nodes, internals, alphabet, leaves);
}

void MakeShape(Reader& in, uint8_t kind, Random& random, Shape& shape) {
  switch (kind % 4) {
    case 0:
    case 1: CountsShape(in, kind % 4 == 1, shape); return;
    case 2: HandMadeShape(in, random, shape); return;
    default: {
      const uint8_t choice = in.Byte();
      if (choice & 1) shape.huffman.freqTable[in.Byte()] = 1 + (choice >> 1);
      shape.huffman.FillList();
      shape.huffman.BuildTree();
      shape.root = shape.huffman.Root();
    }
  }
}

// The code strings of the leaves below `node`; a lone leaf's code is "0".
void CollectCodes(const TNodePohon* node, std::string& prefix, vkz::CodeTable& codes, Bytes& symbols) {
  if (vkz::IsLeaf(node)) {
    codes[node->symbol] = prefix.empty() ? "0" : prefix;
    symbols.push_back(node->symbol);
    return;
  }
  for (int bit = 0; bit < 2; ++bit) {
    prefix.push_back(bit ? '1' : '0');
    CollectCodes(vkz::ChildOf(node, bit), prefix, codes, symbols);
    prefix.pop_back();
  }
}

// Message symbols: 0 uniform over the leaves; 1 as random bits would decode
// (short codes often); 2 runs of one symbol; 3 the longest codes half the time.
Bytes DrawMessage(uint8_t how, uint64_t length, const vkz::CodeTable& codes, const Bytes& symbols,
                  const TNodePohon* root, Random& random) {
  Bytes longest;
  size_t longestLength = 0;
  for (uint8_t s : symbols) longestLength = std::max(longestLength, codes[s].size());
  for (uint8_t s : symbols)
    if (codes[s].size() == longestLength) longest.push_back(s);
  Bytes message;
  uint64_t bits = 0;
  while (message.size() < length && bits < 8 * kMaxPayload) {
    uint8_t symbol = symbols[random.Below(symbols.size())];
    size_t run = 1;
    if (how == 1 && !vkz::IsLeaf(root)) {
      const TNodePohon* node = root;
      while (!vkz::IsLeaf(node)) node = vkz::ChildOf(node, static_cast<int>(random.Next() & 1));
      symbol = node->symbol;
    } else if (how == 2) {
      run = 1 + random.Below(64);
    } else if (how == 3 && random.Next() & 1) {
      symbol = longest[random.Below(longest.size())];
    }
    for (; run > 0 && message.size() < length; --run) {
      message.push_back(symbol);
      bits += codes[symbol].size();
    }
  }
  return message;
}

// The payload as the format lays it out, one bit at a time: the reference
// for the fast packer, and the input of the decoders.
Bytes PackPlainly(const Bytes& message, const vkz::CodeTable& codes) {
  Bytes payload;
  uint8_t byte = 0;
  int filled = 0;
  for (uint8_t symbol : message) {
    for (char c : codes[symbol]) {
      byte = static_cast<uint8_t>(byte << 1 | (c == '1'));
      if (++filled == 8) {
        payload.push_back(byte);
        byte = 0;
        filled = 0;
      }
    }
  }
  payload.push_back(static_cast<uint8_t>(byte << (8 - filled)));  // always written, even without a code bit
  return payload;
}

// The writer fills blocks of 65,536 bytes and writes each when it is full;
// the last write holds the rest and the final byte.
std::vector<size_t> WriterBlocks(size_t payloadSize) {
  const size_t whole = (payloadSize - 1) / vkz::kBlockSize;
  std::vector<size_t> writes(whole, vkz::kBlockSize);
  writes.push_back(payloadSize - whole * vkz::kBlockSize);
  return writes;
}

void UseLoops(bool portable) {
#if VKZ_HAS_BMI2_VARIANT
  ::PortableLoopsWanted() = portable;
#else
  (void)portable;
#endif
}

// Both loops where the processor has BMI2; the portable ones only otherwise.
std::vector<bool> LoopChoices() {
  UseLoops(false);
  std::vector<bool> choices{true};
#if VKZ_HAS_BMI2_VARIANT
  if (::CpuHasBmi2()) choices.push_back(false);
#endif
  return choices;
}

void CheckPacker(const Bytes& message, const vkz::CodeTable& codes, const Bytes& payload, Random& random) {
  const size_t piece = 1 + random.Below(100000);
  const vkz::FastCode code(codes);
  for (bool portable : LoopChoices()) {
    UseLoops(portable);
    vkz::test::VectorSink out;
    vkz::FastPayloadWriter writer(code, out);
    for (size_t at = 0; at < message.size(); at += piece)
      writer.Encode(message.data() + at, std::min(piece, message.size() - at));
    writer.Finish();
    if (out.bytes != payload) Fail("the fast packer writes other bits");
    if (out.writes != WriterBlocks(payload.size())) Fail("the fast packer writes in other blocks");

    // The same stretches coded apart, as workers code them, and joined.
    vkz::test::VectorSink joined;
    vkz::FastPayloadWriter joiner(code, joined);
    for (size_t at = 0; at < message.size(); at += piece) {
      const size_t size = std::min(piece, message.size() - at);
      Bytes packed(vkz::FastPartWriter::Capacity(code, size));
      vkz::FastPartWriter part(code, packed.data());
      part.Encode(message.data() + at, size);
      joiner.Append(packed.data(), part.Bits());
    }
    joiner.Finish();
    if (joined.bytes != payload) Fail("stretches coded apart join into other bits");
    if (joined.writes != WriterBlocks(payload.size())) Fail("stretches coded apart are written in other blocks");
  }
}

// 0 none; 1 bit flips; 2 cut anywhere; 3 the final byte dropped; 4 random
// bytes appended; 5 bit flips and a cut; 6 a stretch cleared; 7 none.
void Damage(uint8_t kind, Bytes& payload, Random& random) {
  if (payload.empty()) return;
  if (kind == 1 || kind == 5)
    for (uint64_t flips = 1 + random.Below(8); flips > 0; --flips)
      payload[random.Below(payload.size())] ^= static_cast<uint8_t>(1u << random.Below(8));
  if (kind == 2 || kind == 5) payload.resize(random.Below(payload.size() + 1));
  if (kind == 3) payload.pop_back();
  if (kind == 4)
    for (uint64_t extra = 1 + random.Below(5000); extra > 0; --extra)
      payload.push_back(static_cast<uint8_t>(random.Next()));
  if (kind == 6) {
    const size_t from = random.Below(payload.size());
    const size_t to = std::min(payload.size(), from + 1 + random.Below(20000));
    std::fill(payload.begin() + from, payload.begin() + to, uint8_t{0});
  }
}

uint64_t SymbolsAsked(uint8_t how, uint64_t coded, Random& random) {
  switch (how % 5) {
    case 0: return coded;
    case 1: return coded - random.Below(std::min<uint64_t>(coded, 70000) + 1);
    case 2: return coded + 1 + random.Below(70000);
    case 3: return uint64_t{1} << 40;
    default: return 0;
  }
}

struct Decoded {
  uint64_t count;
  vkz::test::VectorSink out;
  std::vector<std::pair<size_t, size_t>> reads;
  uint64_t counts[256] = {};
};

// Workers, part size and guessing, from the high part of byte 9.
struct Threading {
  int workers;
  size_t partBytes;
  bool guess;
};

Threading ThreadingFor(uint8_t byte) {
  const unsigned choice = byte / 5;
  const size_t sizes[8] = {vkz::DecodeOptions::kDefaultPartBytes, 512, 700, 1024, 3000, 8192, 70000, 150000};
  return {1 + static_cast<int>(std::min(choice & 3, 2u)), sizes[(choice >> 3) & 7], ((choice >> 2) & 1) != 0};
}

template <typename DecodeFunction>
Decoded DecodeWith(DecodeFunction decode, const Bytes& payload, const std::vector<size_t>& pieces) {
  vkz::test::ChoppedSource source(payload, pieces);
  Decoded decoded;
  decoded.count = decode(source, decoded.out);
  decoded.reads = std::move(source.reads);
  return decoded;
}

void CompareDecoders(const TNodePohon* root, const Bytes& payload, uint64_t asked, const std::vector<size_t>& pieces,
                     const Bytes* message, const Threading& threading) {
  const Decoded literal = DecodeWith(
      [&](vkz::ByteSource& in, vkz::ByteSink& out) { return vkz::DecodePayloadLiteral(root, in, asked, out); }, payload,
      pieces);
  if (message != nullptr && literal.out.bytes != *message) Fail("the reference does not decode the message");
  uint64_t literalCounts[256] = {};
  vkz::CountBytesLiteral(literal.out.bytes.data(), literal.out.bytes.size(), literalCounts);
  vkz::WorkerPool pool(threading.workers);
  for (bool portable : LoopChoices()) {
    UseLoops(portable);
    for (bool counted : {true, false}) {
      Decoded fast;
      const vkz::DecodeOptions options{&pool, counted ? fast.counts : nullptr, threading.partBytes, threading.guess};
      vkz::test::ChoppedSource source(payload, pieces);
      fast.count = vkz::DecodePayloadFast(root, source, asked, fast.out, options);
      if (fast.count != literal.count) Fail(portable ? "portable loops: another count" : "BMI2 loops: another count");
      if (fast.out.bytes != literal.out.bytes)
        Fail(portable ? "portable loops: other bytes" : "BMI2 loops: other bytes");
      if (source.reads != literal.reads) Fail("the decoders read differently");
      if (counted && !std::equal(std::begin(literalCounts), std::end(literalCounts), fast.counts))
        Fail("the decoder counts the bytes wrongly");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader in(data, size);
  const uint8_t shapeKind = in.Byte();
  const uint8_t mode = in.Byte();
  Random random{in.Number(4)};
  const uint64_t length = std::min<uint64_t>(in.Number(3), kMaxSymbols);
  const uint8_t askedKind = in.Byte();
  Shape shape;
  MakeShape(in, shapeKind, random, shape);

  vkz::CodeTable codes;
  Bytes symbols;
  std::string prefix;
  if (shape.root != nullptr) CollectCodes(shape.root, prefix, codes, symbols);

  const bool randomPayload = (mode >> 2) & 1;
  const uint8_t damage = mode >> 5;
  Bytes message;
  Bytes payload;
  uint64_t coded = 0;
  if (randomPayload || symbols.empty()) {
    payload.resize(std::min<uint64_t>(length, kMaxPayload));
    for (uint8_t& byte : payload) byte = static_cast<uint8_t>(random.Next());
    coded = 8 * payload.size();
  } else {
    message = DrawMessage(mode & 3, length, codes, symbols, shape.root, random);
    payload = PackPlainly(message, codes);
    CheckPacker(message, codes, payload, random);
    coded = message.size();
  }
  Damage(damage, payload, random);
  const uint64_t asked = SymbolsAsked(askedKind, coded, random);
  const bool whole = !message.empty() && (damage == 0 || damage == 7 || damage == 4) && asked == coded;
  CompareDecoders(shape.root, payload, asked, kPieces[(mode >> 3) & 3], whole ? &message : nullptr,
                  ThreadingFor(askedKind));
  UseLoops(false);
  return 0;
}
