#include "archive/archive_header.h"

#include "archive/format.h"
#include "archive/run_messages.h"
#include "archive/stream_helpers.h"
#include "core/errors.h"

namespace vkz {
namespace {

int32_t ReadInt32(ByteSource& in) {
  uint8_t field[4];
  ReadExact(in, field, sizeof field);
  return LoadInt32(field);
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

bool IsSafeStoredName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

ArchiveHeader ReadArchiveHeader(ByteSource& in, int64_t archiveSize, const std::string& archivePath,
                                ProgressBar& bar) {
  ArchiveHeader header;
  header.lastFileIndex = ReadInt32(in);
  const int32_t fileCount = CheckedAdd32(header.lastFileIndex, 1);
  // Checked before the arrays are sized, so a lying header cannot make them
  // larger than the archive itself. A missing payload is told apart later.
  if (fileCount < 1 || ArchiveSize(fileCount, 0) - 1 > archiveSize) throw VkzError(DamagedHeaderText(archivePath));
  header.storedNames.resize(fileCount);
  header.storedSizes.resize(fileCount);
  for (int32_t i = 0; i < fileCount; ++i) {
    NameBlock block;
    ReadExact(in, block.data(), block.size());
    header.storedNames[i] = NameFromBlock(block);
    Advance(bar, kNameBlockSize);
    header.storedSizes[i] = ReadInt32(in);
    Advance(bar, 4);
  }
  uint8_t table[kCountTableSize];
  ReadExact(in, table, sizeof table);
  for (int v = 0; v < 256; ++v) header.freqTable[v] = LoadInt32(table + 4 * v);
  Advance(bar, kCountTableSize);

  if (!NumbersAgree(header)) throw VkzError(DamagedHeaderText(archivePath));
  for (const std::string& name : header.storedNames)
    if (!IsSafeStoredName(name)) throw VkzError(UnsafeStoredNameText(archivePath));
  return header;
}

int64_t RequiredPayloadSize(const TNodePohon* root, const FreqTable& counts) {
  int64_t bits = 0;
  // A lone leaf still costs one bit per byte.
  if (root != nullptr) CodeBits(root, IsLeaf(root) ? 1 : 0, counts, bits);
  return (bits + 7) / 8;
}

}  // namespace vkz
