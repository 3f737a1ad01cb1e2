#pragma once
// The .vkz layout and the small routines that belong with it. All integers in
// an archive are signed 32-bit, least significant byte first:
//   last file index | N x (256-byte name block, size) | 256 counts | payload
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vkz {

inline constexpr size_t kShortStringMax = 255;
inline constexpr size_t kNameBlockSize = 256;
inline constexpr size_t kHeaderEntrySize = kNameBlockSize + 4;
inline constexpr size_t kCountTableSize = 256 * 4;

using NameBlock = std::array<uint8_t, kNameBlockSize>;

// The first 255 bytes, as a short string keeps them.
std::string ToShortString(std::string_view text);
// The text after the last '/' or '\\': an archive never holds a folder part,
// whichever system wrote it. A path ending in a separator gives "".
std::string BareFileName(std::string_view path);
// True when name ends in "." + extension, folding only A..Z.
bool HasExtension(std::string_view name, std::string_view extension);
// Exponent < 0 gives 0; overflow raises "Integer overflow".
int64_t PowerInt64(int64_t base, int32_t exponent);

// Length byte, the name, zero filler (any filler is valid; zeros leak nothing).
NameBlock MakeNameBlock(std::string_view name);
std::string NameFromBlock(const NameBlock& block);

void StoreInt32(uint8_t* out, int32_t value);
int32_t LoadInt32(const uint8_t* in);

// 4 + 260 N + 1024 + floor(B / 8) + 1 for N files and B code bits.
int64_t ArchiveSize(int64_t fileCount, int64_t codeBits);

}  // namespace vkz
