#pragma once
// The payload is packed most significant bit first, so the bit buffers of the
// fast coder move 8 bytes at a time in big-endian order.
#include <bit>
#include <cstdint>
#include <cstring>

// The hot loops are built from small steps that must be inlined into each
// of their instruction-set variants.
#if defined(__GNUC__)
#define VKZ_ALWAYS_INLINE inline __attribute__((always_inline))
#else
#define VKZ_ALWAYS_INLINE inline
#endif

// Variable shifts are single fast instructions with BMI2, and the coder's
// loops are made of them: those loops are built twice and picked at run time.
#if defined(__x86_64__) && defined(__GNUC__)
#define VKZ_HAS_BMI2_VARIANT 1
#define VKZ_TARGET_BMI2 __attribute__((target("bmi2")))
// Only tests and fuzz targets set PortableLoopsWanted, to run the portable
// loops on machines that have BMI2 too; the shipped programs read no switch
// of their own for it.
inline bool& PortableLoopsWanted() {
  static bool wanted = false;
  return wanted;
}
inline bool CpuHasBmi2() {
  static const bool has = __builtin_cpu_supports("bmi2");
  return has && !PortableLoopsWanted();
}
#else
#define VKZ_HAS_BMI2_VARIANT 0
#endif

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
