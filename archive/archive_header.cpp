#include "archive/archive_header.h"

#include <algorithm>

#include "archive/error_texts.h"
#include "archive/format.h"
#include "archive/stream_helpers.h"
#include "core/errors.h"

namespace vkz {
namespace {

int32_t ReadInt32(ByteSource& in) {
  uint8_t field[4];
  ReadExact(in, field, sizeof field);
  return LoadInt32(field);
}

// Reads up to `size` bytes: fewer only where the source ends.
size_t ReadAvailable(ByteSource& in, uint8_t* buffer, size_t size) {
  size_t got = 0;
  while (got < size) {
    const size_t n = in.Read(buffer + got, size - got);
    if (n == 0) break;
    got += n;
  }
  return got;
}

// The name blocks and sizes, read a block of entries at a time. The bar moves
// field by field all the same, and an archive that ends inside an entry
// leaves it where reading the fields one by one would have left it.
void ReadEntries(ByteSource& in, int32_t fileCount, ArchiveHeader& header, ProgressBar& bar) {
  constexpr size_t kEntriesPerRead = kBlockSize / kHeaderEntrySize;
  std::vector<uint8_t> buffer(kEntriesPerRead * kHeaderEntrySize);
  header.storedNames.Reserve(fileCount);
  header.storedSizes.reserve(fileCount);
  for (int32_t first = 0; first < fileCount; first += static_cast<int32_t>(kEntriesPerRead)) {
    const size_t entries = std::min<size_t>(kEntriesPerRead, static_cast<size_t>(fileCount - first));
    const size_t got = ReadAvailable(in, buffer.data(), entries * kHeaderEntrySize);
    for (size_t e = 0; e < entries; ++e) {
      const uint8_t* entry = buffer.data() + e * kHeaderEntrySize;
      if (got < e * kHeaderEntrySize + kNameBlockSize) throw VkzError(kStreamReadError);
      header.storedNames.Add(std::string_view(reinterpret_cast<const char*>(entry + 1), entry[0]));
      Advance(bar, kNameBlockSize);
      if (got < (e + 1) * kHeaderEntrySize) throw VkzError(kStreamReadError);
      header.storedSizes.push_back(LoadInt32(entry + kNameBlockSize));
      Advance(bar, 4);
    }
  }
}

bool NumbersAgree(const ArchiveHeader& header) {
  int64_t sizes = 0;
  int64_t counts = 0;
  for (int32_t size : header.storedSizes) {
    if (size < 0) return false;
    sizes += size;
  }
  for (int32_t count : header.freqTable) {
    if (count < 0) return false;
    counts += count;
  }
  // A writer never stores more than a signed 32-bit total.
  return sizes == counts && sizes <= INT32_MAX;
}

void CodeBits(const TNodePohon* node, int64_t depth, const FreqTable& counts, int64_t& bits) {
  if (IsLeaf(node)) {
    bits += depth * counts[node->symbol];
    return;
  }
  if (node->left != nullptr) CodeBits(node->left, depth + 1, counts, bits);
  if (node->right != nullptr) CodeBits(node->right, depth + 1, counts, bits);
}

}  // namespace

bool IsSafeStoredName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // One search per byte value: find_first_of looks each byte up in the set
  // in turn, which costs more than the whole rest of reading a header.
  return name.find('/') == name.npos && name.find('\\') == name.npos && name.find('\0') == name.npos;
}

ArchiveHeader ReadArchiveHeader(ByteSource& in, int64_t archiveSize, const std::string& archivePath, ProgressBar& bar) {
  ArchiveHeader header;
  header.lastFileIndex = ReadInt32(in);
  const int32_t fileCount = CheckedAdd32(header.lastFileIndex, 1);
  // Checked before the arrays are sized, so a lying header cannot make them
  // larger than the archive itself. A missing payload is told apart later.
  if (fileCount < 1 || ArchiveSize(fileCount, 0) - 1 > archiveSize) throw VkzError(DamagedHeaderText(archivePath));
  ReadEntries(in, fileCount, header, bar);
  uint8_t table[kCountTableSize];
  ReadExact(in, table, sizeof table);
  for (int v = 0; v < 256; ++v) header.freqTable[v] = LoadInt32(table + 4 * v);
  Advance(bar, kCountTableSize);

  if (!NumbersAgree(header)) throw VkzError(DamagedHeaderText(archivePath));
  for (size_t i = 0; i < header.storedNames.size(); ++i)
    if (!IsSafeStoredName(header.storedNames[i])) throw VkzError(UnsafeStoredNameText(archivePath));
  return header;
}

int64_t RequiredPayloadSize(const TNodePohon* root, const FreqTable& counts) {
  int64_t bits = 0;
  // A lone leaf still costs one bit per byte.
  if (root != nullptr) CodeBits(root, IsLeaf(root) ? 1 : 0, counts, bits);
  return (bits + 7) / 8;
}

}  // namespace vkz
