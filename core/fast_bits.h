#pragma once
// The payload is packed most significant bit first, so the bit buffers of the
// fast coder move 8 bytes at a time in big-endian order.
#include <bit>
#include <cstdint>
#include <cstring>

namespace vkz {

inline uint64_t LoadBigEndian64(const uint8_t* in) {
  uint64_t word;
  std::memcpy(&word, in, 8);
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
  return word;
}

inline void StoreBigEndian64(uint8_t* out, uint64_t word) {
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
  std::memcpy(out, &word, 8);
}

}  // namespace vkz
