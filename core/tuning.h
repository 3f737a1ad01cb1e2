#pragma once
// The sizes and counts that trade speed against memory, in one place. None of
// them changes a bit of an archive: the format fixes the bits, these only how
// the work is cut up and how much of it is in flight.
#include <cstddef>
#include <cstdint>

namespace vkz::tuning {

// Files are read and written in blocks of this many bytes, as the format's
// description has them; the progress display moves by them.
inline constexpr size_t kBlockBytes = 65536;

// The coding threads take the input in parts of this many bytes, and this many
// parts are in flight at once: the calling thread reads ahead by that much.
inline constexpr size_t kPartBytes = 256 * 1024;
inline constexpr size_t kPartsInFlight = 4;
// The decoding threads take the payload in parts of this many bytes.
inline constexpr size_t kDecodePartBytes = 256 * 1024;

// Threads: by default one for each processor, at most this many (more do not
// help a run that the calling thread's reads and writes hold back)...
inline constexpr int kDefaultMostWorkers = 4;
// ...and never more than this many, whatever is asked.
inline constexpr int kMostWorkers = 8;

// The first pass of a compression keeps files of at most this many bytes for
// the second, up to this many bytes in all: larger files cost less to read
// again than to keep, since memory first touched costs more than a read from
// the system's cache.
inline constexpr int64_t kLargestKeptFile = 4 * 1024;
inline constexpr int64_t kKeptBytes = int64_t{40} << 20;

}  // namespace vkz::tuning
