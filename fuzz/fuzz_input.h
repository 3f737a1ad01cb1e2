#pragma once
// What the fuzz targets share in reading their inputs: bytes and numbers read
// past the end as 0, a seeded generator for what an input only describes, and
// byte counts as an archive holds them.
#include <cstdint>
#include <vector>

#include "core/huffman.h"

namespace vkz::fuzz {

class InputReader {
 public:
  InputReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return offset_ < size_ ? data_[offset_++] : 0; }
  // `n` bytes, the first the most significant.
  uint32_t Number(int n) {
    uint32_t value = 0;
    for (int i = 0; i < n; ++i) value = value << 8 | Byte();
    return value;
  }
  bool Ended() const { return offset_ >= size_; }
  std::vector<uint8_t> Rest() const {
    return offset_ < size_ ? std::vector<uint8_t>(data_ + offset_, data_ + size_) : std::vector<uint8_t>();
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t offset_ = 0;
};

struct Random {
  uint64_t state;
  uint64_t Next() {  // splitmix64
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  uint64_t Below(uint64_t n) { return n == 0 ? 0 : Next() % n; }
};

// Byte counts of n distinct symbols (n, a symbol offset and n weights read
// from the input); the total stays a signed 32-bit value, as the archive
// header requires. Fibonacci-like counts, 1, 1, 1, 2, 3, 5, ... when every
// weight is 0, give the longest codes such a total allows: 44 bits.
inline FreqTable DrawCounts(InputReader& in, bool fibonacci, std::vector<uint8_t>& symbols) {
  const unsigned n = in.Byte();
  const uint8_t offset = in.Byte();
  FreqTable counts{};
  int64_t total = 0;
  int64_t previous = 0;
  int64_t last = 0;
  for (unsigned i = 0; i < n; ++i) {
    const uint8_t weight = in.Byte();
    int64_t count = weight + 1;
    if (fibonacci) {
      count = (i < 3 ? 1 : previous + last) + weight % 3;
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

}  // namespace vkz::fuzz
