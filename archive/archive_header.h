#pragma once
// Reading an archive's header, which comes from anyone: every field is checked
// before it decides an allocation, a file name or an amount of work.
#include <cstdint>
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
// counts of an archive of `archiveSize` bytes, exactly those bytes and in
// blocks of entries rather than field by field, advancing the bar by 256 for
// every name block, 4 for every size and 1024 for the counts. Raises "Stream
// read error" when the archive ends inside them, "Integer overflow" for a last
// file index of 2^31 - 1, and refuses as damaged (naming `archivePath`) a file
// count that cannot fit the archive, negative sizes or counts, sizes that do
// not add up to the counts, and unsafe names.
ArchiveHeader ReadArchiveHeader(ByteSource& in, int64_t archiveSize, const std::string& archivePath, ProgressBar& bar);

// The payload bytes that hold all B code bits of these counts under this
// tree: ceil(B / 8). The writer adds a final byte when B is a multiple of 8,
// but it holds no bit, so an archive without it is still whole.
int64_t RequiredPayloadSize(const TNodePohon* root, const FreqTable& counts);

}  // namespace vkz
