#include "core/byte_count.h"

#include <cstring>

namespace vkz {

void CountBytes(const uint8_t* data, size_t size, uint64_t counts[256]) {
  uint32_t tables[4][256];
  std::memset(tables, 0, sizeof tables);
  size_t i = 0;
  // Words of 8 bytes keep the loads few; each table gets two of the bytes.
  for (; i + 8 <= size; i += 8) {
    uint64_t word;
    std::memcpy(&word, data + i, 8);
    ++tables[0][word & 0xFF];
    ++tables[1][(word >> 8) & 0xFF];
    ++tables[2][(word >> 16) & 0xFF];
    ++tables[3][(word >> 24) & 0xFF];
    ++tables[0][(word >> 32) & 0xFF];
    ++tables[1][(word >> 40) & 0xFF];
    ++tables[2][(word >> 48) & 0xFF];
    ++tables[3][word >> 56];
    // 32-bit counters cannot overflow within a 2 GiB chunk; flush long before.
    if ((i & ((size_t{1} << 30) - 1)) == 0 && i != 0) {
      for (int v = 0; v < 256; ++v) {
        counts[v] += uint64_t{tables[0][v]} + tables[1][v] + tables[2][v] + tables[3][v];
        tables[0][v] = tables[1][v] = tables[2][v] = tables[3][v] = 0;
      }
    }
  }
  for (; i < size; ++i) ++tables[0][data[i]];
  for (int v = 0; v < 256; ++v)
    counts[v] += uint64_t{tables[0][v]} + tables[1][v] + tables[2][v] + tables[3][v];
}

void CountBytesLiteral(const uint8_t* data, size_t size, uint64_t counts[256]) {
  for (size_t i = 0; i < size; ++i) ++counts[data[i]];
}

}  // namespace vkz
