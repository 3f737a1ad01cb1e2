/*
 * Implements the .vkz layout routines: name blocks of a length byte and at most 255 name bytes,
 * 32-bit integers least significant byte first, case-folded extension checks, checked integer
 * powers and the archive size formula.
 */
#include "archive/format.h"

#include <cstring>

#include "core/errors.h"

namespace vkz {
namespace {

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string ToShortString(std::string_view text) { return std::string(text.substr(0, kShortStringMax)); }

std::string BareFileName(std::string_view path) {
  const size_t separator = path.find_last_of("/\\");
  return std::string(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

bool HasExtension(std::string_view name, std::string_view extension) {
  // The name needs room for the dot as well: "x.VKZ" against "vkz" compares the tail ".VKZ",
  // folded, and matches.
  if (name.size() < extension.size() + 1) return false;
  const std::string_view tail = name.substr(name.size() - extension.size() - 1);
  if (tail[0] != '.') return false;
  for (size_t i = 0; i < extension.size(); ++i)
    if (FoldAscii(tail[i + 1]) != FoldAscii(extension[i])) return false;
  return true;
}

int64_t PowerInt64(int64_t base, int32_t exponent) {
  if (exponent < 0) return 0;
  if (exponent == 0) return 1;
  if (exponent == 1) return base;
  // Squares the power of half the exponent, then multiplies once more by base when the exponent is
  // odd, so 3^5 is (3^2)^2 * 3 = 243; each product is checked for overflow.
  const int64_t half = PowerInt64(base, exponent / 2);
  int64_t result;
  if (__builtin_mul_overflow(half, half, &result)) ThrowIntegerOverflow();
  if (exponent % 2 == 1 && __builtin_mul_overflow(result, base, &result)) ThrowIntegerOverflow();
  return result;
}

NameBlock MakeNameBlock(std::string_view name) {
  NameBlock block{};
  const std::string stored = ToShortString(name);
  // ToShortString keeps at most 255 bytes, so the length fits the byte and the copy stays inside
  // the block.
  block[0] = static_cast<uint8_t>(stored.size());
  std::memcpy(block.data() + 1, stored.data(), stored.size());
  return block;
}

std::string NameFromBlock(const NameBlock& block) {
  return std::string(reinterpret_cast<const char*>(block.data() + 1), block[0]);
}

void StoreInt32(uint8_t* out, int32_t value) {
  const uint32_t bits = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(bits >> (8 * i));
}

int32_t LoadInt32(const uint8_t* in) {
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= uint32_t{in[i]} << (8 * i);
  return static_cast<int32_t>(bits);
}

// Two files and 17 code bits give 4 + 520 + 1024 + 2 + 1 = 1551 bytes.
int64_t ArchiveSize(int64_t fileCount, int64_t codeBits) {
  return 4 + static_cast<int64_t>(kHeaderEntrySize) * fileCount + static_cast<int64_t>(kCountTableSize) + codeBits / 8 +
         1;
}

}  // namespace vkz
