// Counting, encoding and decoding speed of the table-driven coder and of the
// literal reference routines, on a text mix and a binary mix of real files;
// the coder also in parts on 1, 2 and 4 workers, as the runs use it (wall
// time, since the work is spread over threads).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench_inputs.h"
#include "core/byte_count.h"
#include "core/fast_coder.h"
#include "core/huffman.h"
#include "core/part_coding.h"
#include "support/literal_payload.h"
#include "support/memory_streams.h"

namespace vkz::bench {
namespace {

using test::MemorySource;
using test::VectorSink;

// The literal routines are slow; they run on the first 4 MiB of each input.
constexpr size_t kLiteralSlice = size_t{4} << 20;

// Stands in for the output. It keeps only a byte count, and passing each pointer to DoNotOptimize
// stops the compiler from dropping the writes, so coding is timed without any storage cost.
class NullSink : public ByteSink {
 public:
  void Write(const uint8_t* data, size_t size) override {
    benchmark::DoNotOptimize(data);
    written += size;
  }
  uint64_t written = 0;
};

// One mix, prepared once for all its benchmarks. The benchmarks hold references to it, so it lives
// at a fixed heap address until the run ends.
struct Input {
  std::string name;
  // Not owned: points at the vector passed to Prepare, which must outlive every benchmark of this
  // input.
  const std::vector<uint8_t>* data;
  std::unique_ptr<HuffmanState> code;  // built from the counts of the whole input
  std::vector<uint8_t> payload;        // the whole input, coded
  std::vector<uint8_t> slicePayload;   // its first kLiteralSlice bytes, coded
};

// Codes the buffer in one call, and Finish flushes the writer's last bits; the bytes the sink
// gathered are moved out as the payload.
std::vector<uint8_t> Encode(const CodeTable& codes, const uint8_t* data, size_t size) {
  VectorSink sink;
  FastPayloadWriter writer(codes, sink);
  writer.Encode(data, size);
  writer.Finish();
  return std::move(sink.bytes);
}

// Counts the whole input through a stream with a progress bar, then builds the tree and the codes
// from those counts. Both payloads come from this one code, so each decode benchmark reads back
// exactly what the coder writes.
std::unique_ptr<Input> Prepare(const std::string& name, const std::vector<uint8_t>& data) {
  auto input = std::make_unique<Input>();
  input->name = name;
  input->data = &data;
  input->code = std::make_unique<HuffmanState>();
  HuffmanState& code = *input->code;
  code.ResetTables();
  MemorySource source(data);
  ClampingBar bar;
  bar.SetMaximum(INT32_MAX);
  code.CountFrequencies(source, bar);
  code.FillList();
  code.BuildTree();
  code.AssignCodes();
  input->payload = Encode(code.codeTable, data.data(), data.size());
  input->slicePayload = Encode(code.codeTable, data.data(), kLiteralSlice);
  // The size of each code string is reported as that code's length in bits.
  size_t longest = 0;
  for (const std::string& c : code.codeTable) longest = std::max(longest, c.size());
  // Bits per byte is 8 times the coded size over the input size: a 64 MiB input coded to 40 MiB
  // prints 5.000.
  std::fprintf(stderr, "%s mix: %zu bytes, %.3f bits per byte, longest code %zu bits, decoding tables %zu bytes\n",
               name.c_str(), data.size(), 8.0 * input->payload.size() / data.size(), longest,
               FastDecoder(code.Root()).TableBytes());
  return input;
}

// Throughput comes from iterations times bytes per iteration: 3 iterations over 4 MiB report 12
// MiB processed, divided by the measured time.
void SetBytes(benchmark::State& state, size_t bytes) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// As the compression run counts: blocks of 65,536 bytes into fresh counts.
void CountKernel(benchmark::State& state, const Input& input, bool fast) {
  const std::vector<uint8_t>& data = *input.data;
  // The literal counter gets only the first kLiteralSlice bytes, so the two are compared per byte,
  // not per run.
  const size_t size = fast ? data.size() : kLiteralSlice;
  for (auto _ : state) {
    uint64_t total[256] = {};
    for (size_t offset = 0; offset < size; offset += kBlockSize) {
      uint64_t counts[256] = {};
      // The last block may be short: with a size of 10 and blocks of 4, the loop counts 4, 4 and 2
      // bytes.
      const size_t n = std::min(kBlockSize, size - offset);
      if (fast) {
        CountBytes(data.data() + offset, n, counts);
      } else {
        CountBytesLiteral(data.data() + offset, n, counts);
      }
      for (int v = 0; v < 256; ++v) total[v] += counts[v];
    }
    // Keeps every count observable, so the counting cannot be optimised away.
    benchmark::DoNotOptimize(total);
  }
  SetBytes(state, size);
}

// The whole counting step of the run: reads from a stream, checked sums, progress.
void CountFrequencies(benchmark::State& state, const Input& input) {
  for (auto _ : state) {
    // A new state on each iteration, so counts never carry over from the previous pass; its
    // construction and reset are timed too.
    HuffmanState code;
    code.ResetTables();
    MemorySource source(*input.data);
    ClampingBar bar;
    bar.SetMaximum(INT32_MAX);
    code.CountFrequencies(source, bar);
    benchmark::DoNotOptimize(code.freqTable);
  }
  SetBytes(state, input.data->size());
}

// Writer is FastPayloadWriter or LiteralPayloadWriter. Both are built from the code table and a
// sink and fed in kBlockSize pieces, so the two are timed on the same calls.
template <typename Writer>
void EncodeWith(benchmark::State& state, const Input& input, size_t size) {
  const uint8_t* data = input.data->data();
  for (auto _ : state) {
    NullSink sink;
    Writer writer(input.code->codeTable, sink);
    for (size_t offset = 0; offset < size; offset += kBlockSize)
      writer.Encode(data + offset, std::min(kBlockSize, size - offset));
    // Finish runs inside the loop, so every iteration pays for flushing its final bits.
    writer.Finish();
    benchmark::DoNotOptimize(sink.written);
  }
  SetBytes(state, size);
}

// decode receives the tree root, the payload stream, the expected byte count and a sink, and
// returns how many bytes it produced.
template <typename Decode>
void DecodeWith(benchmark::State& state, const Input& input, Decode decode, const std::vector<uint8_t>& payload,
                size_t size) {
  for (auto _ : state) {
    MemorySource source(payload);
    NullSink sink;
    const uint64_t produced = decode(input.code->Root(), source, size, sink);
    // A wrong count marks the benchmark as failed instead of reporting a speed for wrong output.
    if (produced != size) state.SkipWithError("decoded the wrong number of bytes");
  }
  SetBytes(state, size);
}

// As a worker codes a part of a file read again: every byte counted and
// coded, in one sweep (fused) or counted first and then coded (separate).
void CountAndEncodePart(benchmark::State& state, const Input& input, bool fused) {
  const std::vector<uint8_t>& data = *input.data;
  // Built once, outside the timing loop, so its setup is not timed.
  const FastCode code(input.code->codeTable);
  // One buffer, sized by Capacity for a full part, serves every part: each part's writer starts
  // again at its beginning, and only its bit count is kept.
  std::vector<uint8_t> packed(FastPartWriter::Capacity(code, kPartBytes));
  for (auto _ : state) {
    uint64_t total[256] = {};
    for (size_t offset = 0; offset < data.size(); offset += kPartBytes) {
      const size_t n = std::min(kPartBytes, data.size() - offset);
      uint64_t counts[256] = {};
      FastPartWriter writer(code, packed.data());
      if (fused) {
        writer.EncodeCounted(data.data() + offset, n, counts);
      } else {
        CountBytes(data.data() + offset, n, counts);
        writer.Encode(data.data() + offset, n);
      }
      // Keeping Bits observable stops the compiler from dropping coding whose output is never
      // read.
      benchmark::DoNotOptimize(writer.Bits());
      for (int v = 0; v < 256; ++v) total[v] += counts[v];
    }
    benchmark::DoNotOptimize(total);
  }
  SetBytes(state, data.size());
}

void CountInParts(benchmark::State& state, const Input& input, int workers) {
  // The pool is made before the loop, so starting its threads is not timed.
  WorkerPool pool(workers);
  for (auto _ : state) {
    uint64_t counts[256] = {};
    CountBytesInParts(input.data->data(), input.data->size(), counts, pool);
    benchmark::DoNotOptimize(counts);
  }
  SetBytes(state, input.data->size());
}

void EncodeInParts(benchmark::State& state, const Input& input, int workers) {
  WorkerPool pool(workers);
  const FastCode code(input.code->codeTable);
  for (auto _ : state) {
    NullSink sink;
    FastPayloadWriter writer(code, sink);
    // Resolves to the overload that takes a code, data, a writer and a pool, not to this
    // benchmark, whose parameters differ.
    EncodeInParts(code, input.data->data(), input.data->size(), writer, pool);
    writer.Finish();
    benchmark::DoNotOptimize(sink.written);
  }
  SetBytes(state, input.data->size());
}

// As the extraction run decodes: read in blocks, decoded in parts, and with
// `counted` every decoded byte counted by the workers.
void DecodeInParts(benchmark::State& state, const Input& input, int workers, bool counted) {
  WorkerPool pool(workers);
  const FastDecoder decoder(input.code->Root());
  const size_t size = input.data->size();
  for (auto _ : state) {
    MemorySource source(input.payload);
    NullSink sink;
    uint64_t counts[256] = {};
    // A null counts pointer turns counting off, so the same call times decoding alone or decoding
    // with counting.
    const DecodeOptions options{&pool, counted ? counts : nullptr};
    if (decoder.Decode(source, size, sink, options) != size) state.SkipWithError("decoded the wrong number of bytes");
    benchmark::DoNotOptimize(counts);
  }
  SetBytes(state, size);
}

void Register(const Input& input) {
  const std::string suffix = "/" + input.name;
  const size_t whole = input.data->size();
  // std::cref hands each benchmark a reference to the prepared Input instead of a copy with its
  // payloads.
  benchmark::RegisterBenchmark(("Count/fast" + suffix).c_str(), CountKernel, std::cref(input), true);
  benchmark::RegisterBenchmark(("Count/literal" + suffix).c_str(), CountKernel, std::cref(input), false);
  benchmark::RegisterBenchmark(("CountFrequencies/fast" + suffix).c_str(), CountFrequencies, std::cref(input));
  benchmark::RegisterBenchmark(("Encode/fast" + suffix).c_str(), EncodeWith<FastPayloadWriter>, std::cref(input),
                               whole);
  benchmark::RegisterBenchmark(("Encode/literal" + suffix).c_str(), EncodeWith<LiteralPayloadWriter>, std::cref(input),
                               kLiteralSlice);
  benchmark::RegisterBenchmark(("CountAndEncode/fused" + suffix).c_str(), CountAndEncodePart, std::cref(input), true);
  benchmark::RegisterBenchmark(("CountAndEncode/separate" + suffix).c_str(), CountAndEncodePart, std::cref(input),
                               false);
  // Wrapped in a lambda so the literal decoder gets the slice payload and the slice size; the
  // lambda holds input by reference.
  benchmark::RegisterBenchmark(("Decode/literal" + suffix).c_str(), [&input](benchmark::State& state) {
    DecodeWith(state, input, DecodePayloadLiteral, input.slicePayload, kLiteralSlice);
  });
  // With the work spread over threads, the main thread's CPU time would miss the workers, so wall
  // time is reported.
  for (int workers : {1, 2, 4}) {
    const std::string threads = "/workers:" + std::to_string(workers);
    benchmark::RegisterBenchmark(("Count/parts" + suffix + threads).c_str(), CountInParts, std::cref(input), workers)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("Encode/parts" + suffix + threads).c_str(), EncodeInParts, std::cref(input), workers)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("Decode/parts" + suffix + threads).c_str(), DecodeInParts, std::cref(input), workers,
                                 false)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("Decode/parts+count" + suffix + threads).c_str(), DecodeInParts, std::cref(input),
                                 workers, true)
        ->UseRealTime();
  }
}

}  // namespace
}  // namespace vkz::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Exits with status 1 when an argument is left that the library did not recognise.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  using namespace vkz::bench;
  // Both inputs are prepared, and their summaries printed, before anything is registered, so
  // preparation is never timed. They must stay alive until RunSpecifiedBenchmarks returns.
  const auto text = Prepare("text", TextMix());
  const auto binary = Prepare("binary", BinaryMix());
  Register(*text);
  Register(*binary);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
