#pragma once
// Benchmark inputs built at run time from files already on the machine, so
// the figures come from real data and nothing large is kept in the tree.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vkz::bench {

inline constexpr size_t kInputSize = size_t{64} << 20;

// Text files (no NUL byte in their first 4 KB, not compressed) from the
// documentation and header folders, concatenated in path order.
const std::vector<uint8_t>& TextMix();
// Libraries, programs and other binary files from /usr/lib, at most 1 MiB of each.
const std::vector<uint8_t>& BinaryMix();

}  // namespace vkz::bench
