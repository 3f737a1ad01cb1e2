#pragma once
#include <cstddef>
#include <cstdint>

namespace vkz {

// Adds the occurrences of each byte value in data[0..size) to counts.
// Sixteen interleaved tables break the store-to-load chain that a single
// table has on runs of the same byte; they are merged at the end.
void CountBytes(const uint8_t* data, size_t size, uint64_t counts[256]);

// One byte at a time: the reference the fast version is tested against.
void CountBytesLiteral(const uint8_t* data, size_t size, uint64_t counts[256]);

}  // namespace vkz
