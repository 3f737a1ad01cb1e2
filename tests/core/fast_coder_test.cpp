// The table-driven coder must equal the literal reference routines bit for
// bit, and in every read it makes, over many shapes of code, on one thread
// and on several: parts coded apart and decoded apart give the same bytes.
#include "core/fast_coder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/byte_count.h"
#include "core/part_coding.h"
#include "support/literal_payload.h"
#include "support/memory_streams.h"

namespace vkz::test {
namespace {

using Bytes = std::vector<uint8_t>;

struct Decoded {
  uint64_t produced;
  VectorSink sink;
  std::vector<std::pair<size_t, size_t>> reads;
};

template <typename Decode>
Decoded RunDecoder(Decode decode, const TNodePohon* root, const Bytes& payload, uint64_t count,
                   const std::vector<size_t>& pieces) {
  ChoppedSource source(payload, pieces);
  Decoded result{0, {}, {}};
  result.produced = decode(root, source, count, result.sink);
  result.reads = source.reads;
  return result;
}

uint64_t DecodeOnCallingThread(const TNodePohon* root, ByteSource& in, uint64_t count, ByteSink& out) {
  return DecodePayloadFast(root, in, count, out);
}

// Workers and part sizes: the calling thread alone with whole parts; parts
// so small that many of them start inside a code, each decoded from a guess
// at its start; several threads.
struct Threading {
  int workers;
  size_t partBytes;
  bool guess;
};
constexpr Threading kThreadings[] = {
    {1, DecodeOptions::kDefaultPartBytes, false}, {1, DecodeOptions::kMinPartBytes, true}, {3, 5000, false}};

void ExpectSameDecoding(const TNodePohon* root, const Bytes& payload, uint64_t count, const std::vector<size_t>& pieces,
                        const std::string& label) {
  const Decoded literal = RunDecoder(DecodePayloadLiteral, root, payload, count, pieces);
  uint64_t literalCounts[256] = {};
  CountBytesLiteral(literal.sink.bytes.data(), literal.sink.bytes.size(), literalCounts);
  for (const Threading& threading : kThreadings) {
    const std::string where = label + ", " + std::to_string(threading.workers) + " workers, parts of " +
                              std::to_string(threading.partBytes) + (threading.guess ? ", guessed" : "");
    WorkerPool pool(threading.workers);
    uint64_t counts[256] = {};
    const DecodeOptions options{&pool, counts, threading.partBytes, threading.guess};
    const Decoded fast = RunDecoder([&](const TNodePohon* r, ByteSource& in, uint64_t n,
                                        ByteSink& out) { return DecodePayloadFast(r, in, n, out, options); },
                                    root, payload, count, pieces);
    EXPECT_EQ(fast.produced, literal.produced) << where;
    EXPECT_TRUE(fast.sink.bytes == literal.sink.bytes) << where;
    EXPECT_EQ(fast.reads, literal.reads) << where;
    EXPECT_TRUE(std::equal(counts, counts + 256, literalCounts)) << where;
  }
}

// Cuts `data` into Encode calls of the given sizes (the last takes the rest),
// as the files of an archive are coded one after another.
template <typename Writer>
VectorSink RunEncoder(const CodeTable& codes, const Bytes& data, const std::vector<size_t>& splits) {
  VectorSink sink;
  Writer writer(codes, sink);
  size_t offset = 0;
  for (size_t size : splits) {
    size = std::min(size, data.size() - offset);
    writer.Encode(data.data() + offset, size);
    offset += size;
  }
  writer.Encode(data.data() + offset, data.size() - offset);
  writer.Finish();
  return sink;
}

// Each stretch between the splits coded apart from bit 0, then joined. Every
// other stretch is counted as it is coded, as a file read again is; those
// counts must be the literal counts of the same bytes.
VectorSink RunPartsEncoder(const CodeTable& codes, const Bytes& data, const std::vector<size_t>& splits,
                           const std::string& label) {
  VectorSink sink;
  const FastCode code(codes);
  FastPayloadWriter writer(code, sink);
  std::vector<size_t> sizes = splits;
  sizes.push_back(data.size());
  size_t offset = 0;
  for (size_t i = 0; i < sizes.size(); ++i) {
    const size_t size = std::min(sizes[i], data.size() - offset);
    std::vector<uint8_t> packed(FastPartWriter::Capacity(code, size));
    FastPartWriter part(code, packed.data());
    if (i % 2 == 1) {
      uint64_t counts[256] = {}, literalCounts[256] = {};
      part.EncodeCounted(data.data() + offset, size, counts);
      CountBytesLiteral(data.data() + offset, size, literalCounts);
      EXPECT_TRUE(std::equal(counts, counts + 256, literalCounts)) << label << ", stretch " << i << " counted";
    } else {
      part.Encode(data.data() + offset, size);
    }
    writer.Append(packed.data(), part.Bits());
    offset += size;
  }
  writer.Finish();
  return sink;
}

Bytes ExpectSameEncoding(const CodeTable& codes, const Bytes& data, const std::vector<size_t>& splits,
                         const std::string& label) {
  const VectorSink literal = RunEncoder<LiteralPayloadWriter>(codes, data, splits);
  const VectorSink fast = RunEncoder<FastPayloadWriter>(codes, data, splits);
  EXPECT_TRUE(fast.bytes == literal.bytes) << label;
  EXPECT_EQ(fast.writes, literal.writes) << label;
  const VectorSink parts = RunPartsEncoder(codes, data, splits, label);
  EXPECT_TRUE(parts.bytes == literal.bytes) << label << ", parts joined";
  EXPECT_EQ(parts.writes, literal.writes) << label << ", parts joined";
  return literal.bytes;
}

// 1, 1, 1, 2, 3, 5, ...: the shape that gives the longest codes.
std::vector<int32_t> FibonacciCounts(int values) {
  std::vector<int32_t> series = {1, 1, 1, 2};
  while (static_cast<int>(series.size()) < values)
    series.push_back(series[series.size() - 1] + series[series.size() - 2]);
  series.resize(values);
  return series;
}

struct Shape {
  std::string name;
  std::vector<double> weights;  // how often each byte value is drawn
  // Counts to build the code from; when empty the code is built from the data.
  std::vector<int32_t> treeCounts;
};

std::vector<Shape> Shapes() {
  std::vector<Shape> shapes;
  shapes.push_back({"uniform", std::vector<double>(256, 1.0), {}});
  std::vector<double> skewed(256);
  for (int v = 0; v < 256; ++v) skewed[v] = std::pow(0.8, v);  // short codes and a long tail
  shapes.push_back({"skewed", skewed, {}});
  std::vector<double> text(256, 0.0);
  for (int v = 0; v < 40; ++v) text[32 + v] = 1.0 / (v + 1);  // Zipf over a small alphabet
  text[1] = 1e-5;
  shapes.push_back({"text", text, {}});
  std::vector<double> two(256, 0.0);
  two['a'] = 3;
  two['b'] = 1;
  shapes.push_back({"two symbols", two, {}});
  std::vector<double> one(256, 0.0);
  one['z'] = 1;
  shapes.push_back({"one symbol", one, {}});
  // Eight equal counts: every code is 3 bits long, so a decoder that starts
  // at a byte in the middle of the stream meets the true code boundaries
  // only if its start happens to fall on one.
  std::vector<double> eight(256, 0.0);
  std::fill_n(eight.begin() + 100, 8, 1.0);
  shapes.push_back({"eight equal", eight, std::vector<int32_t>(108, 0)});
  std::fill_n(shapes.back().treeCounts.begin() + 100, 8, 1);
  // Codes from Fibonacci counts (data of those exact counts would take over a
  // gigabyte), drawn evenly so that the long codes dominate: 28 bits is the
  // longest four codes can be joined at, 44 bits the longest of the format.
  for (int values : {29, 45}) {
    std::vector<double> even(256, 0.0);
    std::fill_n(even.begin(), values, 1.0);
    shapes.push_back({"fibonacci " + std::to_string(values), even, FibonacciCounts(values)});
  }
  return shapes;
}

Bytes Draw(const std::vector<double>& weights, size_t size, std::mt19937_64& rng) {
  std::discrete_distribution<int> pick(weights.begin(), weights.end());
  Bytes data(size);
  for (uint8_t& b : data) b = static_cast<uint8_t>(pick(rng));
  return data;
}

std::unique_ptr<HuffmanState> CodeFor(const Shape& shape, const Bytes& data) {
  auto state = std::make_unique<HuffmanState>();
  state->ResetTables();
  if (shape.treeCounts.empty()) {
    for (uint8_t b : data) ++state->freqTable[b];
  } else {
    std::copy(shape.treeCounts.begin(), shape.treeCounts.end(), state->freqTable.begin());
  }
  state->FillList();
  state->BuildTree();
  state->AssignCodes();
  return state;
}

std::vector<size_t> RandomSplits(size_t size, std::mt19937_64& rng) {
  std::vector<size_t> splits;
  std::uniform_int_distribution<size_t> piece(0, size / 3 + 1);
  for (int i = 0; i < 5; ++i) splits.push_back(piece(rng) | 1);  // odd sizes, also 1
  splits.push_back(0);
  return splits;
}

TEST(FastCoder, EqualsTheLiteralCoderOverManyShapes) {
  std::mt19937_64 rng(20240611);
  const size_t sizes[] = {0, 1, 2, 8, 9, 4093, kBlockSize, 3 * kBlockSize, 150001};
  for (const Shape& shape : Shapes()) {
    for (size_t size : sizes) {
      const std::string label = shape.name + ", " + std::to_string(size) + " bytes";
      const Bytes data = Draw(shape.weights, size, rng);
      const auto code = CodeFor(shape, data);
      const Bytes payload = ExpectSameEncoding(code->codeTable, data, RandomSplits(size, rng), label);
      const TNodePohon* root = code->Root();

      // The whole payload, read in full blocks and in awkward short reads.
      ExpectSameDecoding(root, payload, size, {kBlockSize}, label);
      ExpectSameDecoding(root, payload, size, {1, 7, kBlockSize - 1}, label + ", short reads");
      if (payload.size() < 20000) ExpectSameDecoding(root, payload, size, {3}, label + ", 3-byte reads");
      // Asking for more than was coded: the padding bits decode as far as they go.
      ExpectSameDecoding(root, payload, size + 20, {kBlockSize}, label + ", past the end");
      // Fewer than were coded: the fast loop must stop exactly, whatever the
      // count is modulo the symbols one table lookup yields.
      for (uint64_t more = 0; more < 12; ++more)
        ExpectSameDecoding(root, payload, size / 2 + more, {kBlockSize}, label + ", first half");
      // Truncated payloads: the decoder stops where the bits run out.
      for (int cut = 0; cut < 3 && !payload.empty(); ++cut) {
        const size_t keep = std::uniform_int_distribution<size_t>(0, payload.size() - 1)(rng);
        const Bytes truncated(payload.begin(), payload.begin() + keep);
        ExpectSameDecoding(root, truncated, size, {1, 7, kBlockSize - 1}, label + ", cut to " + std::to_string(keep));
      }
      if (size > 0) {
        const Decoded fast = RunDecoder(DecodeOnCallingThread, root, payload, size, {kBlockSize});
        EXPECT_EQ(fast.produced, size) << label;
        EXPECT_TRUE(fast.sink.bytes == data) << label;  // the round trip itself
      }
    }
  }
}

// A caterpillar tree 100 levels deep: codes far longer than any counts of this
// format allow, to prove the tables and the bit buffers make no assumption
// about the depth (codes of 57..99 bits go through the encoder in pieces).
TEST(FastCoder, HandlesCodesDeeperThanTheFormatAllows) {
  constexpr int kLeaves = 100;
  TNodePohon* root = NewNode(0, static_cast<uint8_t>(kLeaves - 1));
  TNodePohon* spine = root;
  for (int i = 0; i < kLeaves - 1; ++i) {
    spine->left = NewNode(0, static_cast<uint8_t>(i));
    spine->right = NewNode(0, static_cast<uint8_t>(kLeaves - 1));
    spine = spine->right;
  }
  HuffmanState state;
  state.ResetTables();
  state.DeriveCodes(root, "");
  ASSERT_EQ(state.codeTable[kLeaves - 1], std::string(kLeaves - 1, '1'));

  std::mt19937_64 rng(7);
  std::vector<double> weights(256, 0.0);
  std::fill_n(weights.begin(), kLeaves, 1.0);
  const Bytes data = Draw(weights, 70000, rng);
  const Bytes payload = ExpectSameEncoding(state.codeTable, data, {1, 3, 30001}, "deep");
  ExpectSameDecoding(root, payload, data.size(), {kBlockSize}, "deep");
  ExpectSameDecoding(root, payload, data.size(), {1, 7, kBlockSize - 1}, "deep, short reads");
  ExpectSameDecoding(root, Bytes(payload.begin(), payload.end() - 5), data.size(), {kBlockSize}, "deep, cut");
  const Decoded fast = RunDecoder(DecodeOnCallingThread, root, payload, data.size(), {kBlockSize});
  EXPECT_TRUE(fast.sink.bytes == data);

  for (TNodePohon* node = root; node != nullptr;) {
    TNodePohon* right = node->right;
    DisposeNode(node->left);
    DisposeNode(node);
    node = right;
  }
}

TEST(FastCoder, EmptyTreeReadsNothingAndLoneLeafTakesEveryBit) {
  const Bytes payload(3, 0x00);
  ChoppedSource source(payload, {kBlockSize});
  VectorSink sink;
  EXPECT_EQ(DecodePayloadFast(nullptr, source, 10, sink), 0u);
  EXPECT_TRUE(source.reads.empty());
  EXPECT_TRUE(sink.writes.empty());

  // 3 payload bytes hold 24 bits: a lone leaf yields at most 24 symbols,
  // whatever the bits are.
  TNodePohon* leaf = NewNode(5, 'q');
  const Bytes ones(3, 0xFF);
  ChoppedSource full(ones, {1});
  VectorSink out;
  EXPECT_EQ(DecodePayloadFast(leaf, full, 30, out), 24u);
  EXPECT_EQ(out.bytes, Bytes(24, 'q'));
  EXPECT_EQ(full.reads.size(), 4u);  // read to the end: three bytes and the empty read
  DisposeNode(leaf);
}

// Inputs of several parts, counted and coded on 1, 2 and 4 workers.
TEST(FastCoder, PartsOnWorkersGiveTheCountsAndBitsOfOneThread) {
  std::mt19937_64 rng(31);
  for (const Shape& shape : Shapes()) {
    const Bytes data = Draw(shape.weights, 2 * kPartBytes + 4321, rng);
    const auto code = CodeFor(shape, data);
    const VectorSink single = RunEncoder<FastPayloadWriter>(code->codeTable, data, {});
    uint64_t literalCounts[256] = {};
    CountBytesLiteral(data.data(), data.size(), literalCounts);
    const FastCode fastCode(code->codeTable);
    for (int workers : {1, 2, 4}) {
      WorkerPool pool(workers);
      uint64_t counts[256] = {};
      CountBytesInParts(data.data(), data.size(), counts, pool);
      EXPECT_TRUE(std::equal(counts, counts + 256, literalCounts)) << shape.name << ", " << workers;
      VectorSink sink;
      FastPayloadWriter writer(fastCode, sink);
      EncodeInParts(fastCode, data.data(), data.size(), writer, pool);
      writer.Finish();
      EXPECT_TRUE(sink.bytes == single.bytes) << shape.name << ", " << workers;
      EXPECT_EQ(sink.writes, single.writes) << shape.name << ", " << workers;
    }
  }
}

TEST(ByteCount, EqualsTheLiteralCount) {
  std::mt19937_64 rng(99);
  Bytes data(3 * kBlockSize + 123);
  for (uint8_t& b : data) b = static_cast<uint8_t>(rng() % 7 == 0 ? rng() : 'e');  // long runs and noise
  std::fill_n(data.begin() + 1000, 5000, 0xFF);
  for (size_t offset : {0, 1, 3}) {
    for (size_t size : {size_t{0}, size_t{1}, size_t{7}, size_t{8}, size_t{33}, size_t{4097}, data.size() - 3}) {
      uint64_t fast[256] = {}, literal[256] = {};
      fast[7] = literal[7] = 5;  // counts are added to what is there
      CountBytes(data.data() + offset, size, fast);
      CountBytesLiteral(data.data() + offset, size, literal);
      EXPECT_TRUE(std::equal(fast, fast + 256, literal)) << offset << " + " << size;
    }
  }
}

}  // namespace
}  // namespace vkz::test
