#pragma once
// Reading an archive's header, which comes from anyone: every field is checked
// before it decides an allocation, a file name or an amount of work.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/stored_names.h"
#include "core/huffman.h"
#include "core/progress_bar.h"
#include "core/streams.h"

namespace vkz {

struct ArchiveHeader {
  int32_t lastFileIndex = 0;
  StoredNames storedNames;
  std::vector<int32_t> storedSizes;
  FreqTable freqTable{};
};

// A stored name is used as a file name in the target folder, so it must be
// one: not empty, ".", "..", and without '/', '\\' or NUL.
bool IsSafeStoredName(std::string_view name);

// Reads the last file index, the name blocks with their sizes and the byte
// counts, exactly those bytes and in blocks of entries rather than field by
// field, advancing the bar by 256 for every name block, 4 for every size and
// 1024 for the counts. Each entry is checked as it arrives, so that a source
// that is no archive is given up at its first false entry. Raises "Stream
// read error" (kind Damaged) when the source ends inside the header, "Integer
// overflow" for a last file index of 2^31 - 1, and refuses as damaged, naming
// `archivePath`: a file count that cannot fit `archiveSize`, negative sizes or
// counts, sizes that do not add up to the counts, unsafe names and a name
// stored twice. A stream has no size (nullopt): its header takes memory only
// as its bytes arrive.
ArchiveHeader ReadArchiveHeader(ByteSource& in, std::optional<int64_t> archiveSize, const std::string& archivePath,
                                ProgressBar& bar);

// The bytes before the payload in an archive of `fileCount` files.
int64_t HeaderLength(int64_t fileCount);

// The lengths the payload of B code bits can have. The writer writes
// floor(B / 8) + 1 bytes, the last one holding the 0..7 bits left over; when
// B is a multiple of 8 that last byte holds no bit, and an archive without it
// is still whole.
struct PayloadLength {
  int64_t shortest = 0;  // ceil(B / 8)
  int64_t written = 0;   // floor(B / 8) + 1
};

// B is every count times its code's length under this tree; a lone leaf
// still costs one bit per byte, and no tree (all files empty) no bit.
PayloadLength PayloadLengthOf(const TNodePohon* root, const FreqTable& counts);
// The same for the tree these counts build.
PayloadLength PayloadLengthOf(const FreqTable& counts);

// Refuses as damaged (naming `archivePath`) an archive of `archiveSize`
// bytes whose payload after the header of `fileCount` files is shorter than
// its code bits or longer than the writer writes: bytes after the payload's
// end are no part of this archive (another one joined on, say).
void CheckArchiveLength(int64_t fileCount, const PayloadLength& payload, int64_t archiveSize,
                        const std::string& archivePath);

}  // namespace vkz
