#include "archive/archive_header.h"

#include <algorithm>

#include "archive/error_texts.h"
#include "archive/format.h"
#include "core/errors.h"

namespace vkz {
namespace {

[[noreturn]] void ThrowDamaged(const std::string& text, const std::string& archivePath) {
  throw VkzError(ErrorKind::Damaged, text, archivePath);
}

// The window says what it always said of an archive that ends too soon; the
// kind and the path let the command-line tool say that the archive is damaged.
[[noreturn]] void ThrowEndedInHeader(const std::string& archivePath) { ThrowDamaged(kStreamReadError, archivePath); }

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

// Each entry is checked as soon as it is read, so that a source that is no
// archive (a stream of zeros, of text) is given up at its first false entry
// instead of after the millions of entries its first bytes claim.
class EntryChecks {
 public:
  EntryChecks(const ArchiveHeader& header, const std::string& archivePath)
      : header_(header), distinct_(header.storedNames), archivePath_(archivePath) {}

  void Reserve(size_t count) { distinct_.Reserve(count); }
  void Prefetch(std::string_view name) const { distinct_.Prefetch(name); }

  void CheckLast() {
    const size_t index = header_.storedSizes.size() - 1;
    const int32_t size = header_.storedSizes[index];
    sizes_ += size;
    // A writer never stores more than a signed 32-bit total.
    if (size < 0 || sizes_ > INT32_MAX) ThrowDamaged(DamagedHeaderText(archivePath_), archivePath_);
    if (!IsSafeStoredName(header_.storedNames[index])) ThrowDamaged(UnsafeStoredNameText(archivePath_), archivePath_);
    if (!distinct_.Insert(index)) ThrowDamaged(DuplicateStoredNameText(archivePath_), archivePath_);
  }

  int64_t SizesTotal() const { return sizes_; }

 private:
  const ArchiveHeader& header_;
  DistinctNames distinct_;
  const std::string& archivePath_;
  int64_t sizes_ = 0;
};

std::string_view NameIn(const uint8_t* entry) { return {reinterpret_cast<const char*>(entry + 1), entry[0]}; }

// Entries between a name's prefetch and its check: enough for the slot to
// arrive from memory while the entries before it are checked.
constexpr size_t kPrefetchDistance = 8;

// The name blocks and sizes, read a block of entries at a time. The bar moves
// field by field all the same, and an archive that ends inside an entry
// leaves it where reading the fields one by one would have left it.
void ReadEntries(ByteSource& in, int32_t fileCount, ArchiveHeader& header, EntryChecks& checks, ProgressBar& bar,
                 const std::string& archivePath) {
  constexpr size_t kEntriesPerRead = kBlockSize / kHeaderEntrySize;
  std::vector<uint8_t> buffer(kEntriesPerRead * kHeaderEntrySize);
  for (int32_t first = 0; first < fileCount; first += static_cast<int32_t>(kEntriesPerRead)) {
    const size_t entries = std::min<size_t>(kEntriesPerRead, static_cast<size_t>(fileCount - first));
    const size_t got = ReadAvailable(in, buffer.data(), entries * kHeaderEntrySize);
    for (size_t e = 0; e < entries; ++e) {
      const uint8_t* entry = buffer.data() + e * kHeaderEntrySize;
      if (const size_t ahead = e + kPrefetchDistance; ahead < entries && got >= (ahead + 1) * kHeaderEntrySize)
        checks.Prefetch(NameIn(buffer.data() + ahead * kHeaderEntrySize));
      if (got < e * kHeaderEntrySize + kNameBlockSize) ThrowEndedInHeader(archivePath);
      header.storedNames.Add(NameIn(entry));
      Advance(bar, kNameBlockSize);
      if (got < (e + 1) * kHeaderEntrySize) ThrowEndedInHeader(archivePath);
      header.storedSizes.push_back(LoadInt32(entry + kNameBlockSize));
      Advance(bar, 4);
      checks.CheckLast();
    }
  }
}

bool CountsAgree(const FreqTable& counts, int64_t sizesTotal) {
  int64_t total = 0;
  for (int32_t count : counts) {
    if (count < 0) return false;
    total += count;
  }
  return total == sizesTotal;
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

ArchiveHeader ReadArchiveHeader(ByteSource& in, std::optional<int64_t> archiveSize, const std::string& archivePath,
                                ProgressBar& bar) {
  ArchiveHeader header;
  uint8_t field[4];
  if (ReadAvailable(in, field, sizeof field) < sizeof field) ThrowEndedInHeader(archivePath);
  header.lastFileIndex = LoadInt32(field);
  const int32_t fileCount = CheckedAdd32(header.lastFileIndex, 1);
  // Checked before the arrays are sized, so a lying header cannot make them
  // larger than the archive itself. A missing payload is told apart later.
  if (fileCount < 1 || (archiveSize && HeaderLength(fileCount) > *archiveSize))
    ThrowDamaged(DamagedHeaderText(archivePath), archivePath);
  EntryChecks checks(header, archivePath);
  // A stream's count is unchecked: its arrays grow only with the entries
  // that arrive.
  if (archiveSize) {
    header.storedNames.Reserve(fileCount);
    header.storedSizes.reserve(fileCount);
    checks.Reserve(fileCount);
  }
  ReadEntries(in, fileCount, header, checks, bar, archivePath);
  uint8_t table[kCountTableSize];
  if (ReadAvailable(in, table, sizeof table) < sizeof table) ThrowEndedInHeader(archivePath);
  for (int v = 0; v < 256; ++v) header.freqTable[v] = LoadInt32(table + 4 * v);
  Advance(bar, kCountTableSize);
  if (!CountsAgree(header.freqTable, checks.SizesTotal())) ThrowDamaged(DamagedHeaderText(archivePath), archivePath);
  return header;
}

int64_t HeaderLength(int64_t fileCount) { return ArchiveSize(fileCount, 0) - 1; }

PayloadLength PayloadLengthOf(const TNodePohon* root, const FreqTable& counts) {
  int64_t bits = 0;
  if (root != nullptr) CodeBits(root, IsLeaf(root) ? 1 : 0, counts, bits);
  return {(bits + 7) / 8, bits / 8 + 1};
}

PayloadLength PayloadLengthOf(const FreqTable& counts) {
  HuffmanState state;
  state.freqTable = counts;
  state.FillList();
  state.BuildTree();
  return PayloadLengthOf(state.Root(), counts);
}

void CheckArchiveLength(int64_t fileCount, const PayloadLength& payload, int64_t archiveSize,
                        const std::string& archivePath) {
  const int64_t length = archiveSize - HeaderLength(fileCount);
  if (length < payload.shortest) ThrowDamaged(DamagedPayloadText(archivePath), archivePath);
  if (length > payload.written) ThrowDamaged(BytesAfterPayloadText(archivePath), archivePath);
}

}  // namespace vkz
