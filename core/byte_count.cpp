#include "core/byte_count.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vkz {
namespace {

// Every byte costs a load, an add and a store to its counter. When the same
// value comes again before that store has landed (runs of spaces, of zeros),
// the next increment has to wait for it; sixteen tables, one per position in
// a 16-byte step, spread a run over sixteen counters so that the increments
// stay independent.
constexpr int kTables = 16;
// 16-bit counters keep the tables at 8 KB, well inside the first-level cache.
// A table takes at most a sixteenth of a chunk (plus a tail of 15 bytes).
constexpr size_t kChunk = kTables * 32768;

using Tables = uint16_t[kTables][256];

template <size_t... Position>
inline void CountStep(Tables& tables, const uint8_t* data, std::index_sequence<Position...>) {
  (++tables[Position][data[Position]], ...);
}

void CountChunk(const uint8_t* data, size_t size, Tables& tables) {
  size_t i = 0;
  for (; i + kTables <= size; i += kTables) CountStep(tables, data + i, std::make_index_sequence<kTables>{});
  for (; i < size; ++i) ++tables[0][data[i]];
}

}  // namespace

void CountBytes(const uint8_t* data, size_t size, uint64_t counts[256]) {
  alignas(64) Tables tables;
  while (size > 0) {
    const size_t n = std::min(size, kChunk);
    std::memset(tables, 0, sizeof tables);
    CountChunk(data, n, tables);
    for (int v = 0; v < 256; ++v) {
      uint32_t sum = 0;
      for (int t = 0; t < kTables; ++t) sum += tables[t][v];
      counts[v] += sum;
    }
    data += n;
    size -= n;
  }
}

void CountBytesLiteral(const uint8_t* data, size_t size, uint64_t counts[256]) {
  for (size_t i = 0; i < size; ++i) ++counts[data[i]];
}

}  // namespace vkz
