// The extraction run: one archive unpacked into a folder, all of its files or
// none. The workers decode and count; the calling thread reads the archive,
// writes the files and tells the observer what it did.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "archive/archive_header.h"
#include "archive/engine.h"
#include "archive/error_texts.h"
#include "archive/format.h"
#include "archive/stream_helpers.h"
#include "core/byte_count.h"
#include "core/errors.h"
#include "core/fast_decoder.h"
#include "core/worker_pool.h"

namespace vkz {
namespace {

// The header reader moves a bar by what it reads; the observer hears of each
// amount instead.
class HeaderBytesBar : public ProgressBar {
 public:
  explicit HeaderBytesBar(ExtractionObserver& observer) : observer_(observer) {}
  int32_t Minimum() const override { return 0; }
  int32_t Maximum() const override { return INT32_MAX; }
  int32_t Position() const override { return 0; }
  void SetMinimum(int32_t) override {}
  void SetMaximum(int32_t) override {}
  void SetPosition(int32_t value) override { observer_.HeaderBytes(value); }

 private:
  ExtractionObserver& observer_;
};

// The payload as read, for the observer.
class ObservedSource : public ByteSource {
 public:
  ObservedSource(ByteSource& in, ExtractionObserver& observer) : in_(in), observer_(observer) {}
  size_t Read(uint8_t* buffer, size_t capacity) override {
    const size_t n = in_.Read(buffer, capacity);
    observer_.PayloadRead(n);
    return n;
  }

 private:
  ByteSource& in_;
  ExtractionObserver& observer_;
};

// The code length of every byte value under the tree: a lone leaf stands for
// one byte per bit.
void CodeLengths(const TNodePohon* node, uint8_t depth, std::array<uint8_t, 256>& lengths) {
  if (IsLeaf(node)) {
    lengths[node->symbol] = depth == 0 ? 1 : depth;
    return;
  }
  if (node->left != nullptr) CodeLengths(node->left, static_cast<uint8_t>(depth + 1), lengths);
  if (node->right != nullptr) CodeLengths(node->right, static_cast<uint8_t>(depth + 1), lengths);
}

bool CountsMatch(const std::array<uint64_t, 256>& counts, const FreqTable& stored) {
  for (int v = 0; v < 256; ++v)
    if (counts[v] != static_cast<uint64_t>(stored[v])) return false;
  return true;
}

class ExtractionRun {
 public:
  ExtractionRun(ExtractionRequest& request, FileSystem& files, ExtractionObserver& observer)
      : request_(request), files_(files), observer_(observer) {}

  void Run() {
    const std::string& path = request_.archivePath;
    if (request_.stream) {
      inStream = std::move(request_.stream);
    } else {
      // Never opened unless regular: a FIFO would block the run for good.
      const FileKind kind = files_.Stat(path).kind;
      if (kind == FileKind::Folder || kind == FileKind::Other)
        throw VkzError(ErrorKind::Open, NotRegularFileText(path), path);
      inStream = files_.OpenRead(path);
    }
    const int64_t archiveSize = inStream->Size();
    observer_.Opened(path, archiveSize);
    observer_.Step(ExtractionStep::HeaderBegins);
    ReadHeader(archiveSize);

    observer_.Step(ExtractionStep::BuildingTree);
    InitList(huffman.nodeList);
    huffman.FillList();
    observer_.Step(ExtractionStep::TreeFilled);
    huffman.BuildTree();
    observer_.Step(ExtractionStep::TreeBuilt);
    // A payload shorter than its counts need, or one followed by more bytes,
    // is refused before any file exists.
    const PayloadLength payload = PayloadLengthOf(huffman.Root(), huffman.freqTable);
    CheckArchiveLength(lastFileIndex + int64_t{1}, payload, archiveSize, path);

    WorkerPool pool(WorkersFor(request_.workers));
    DecodePayload(pool);
    observer_.PayloadDone();
    // The archive checked out: its files appear now, all of them.
    extracted_->Commit();
    extracted_.reset();
    huffman.ReleaseTree();
    inStream.reset();
    observer_.Committed();
  }

 private:
  class ExtractedFiles;

  void ReadHeader(int64_t archiveSize) {
    HeaderBytesBar bar(observer_);
    header = ReadArchiveHeader(*inStream, archiveSize, request_.archivePath, bar);
    lastFileIndex = header.lastFileIndex;
    huffman.ResetTables();
    huffman.freqTable = header.freqTable;
    observer_.HeaderRead(header, archiveSize - ArchiveSize(lastFileIndex + int64_t{1}, 0) + 1);
    // Every name is checked before the first file is written.
    extracted_ = request_.outputs ? std::move(request_.outputs) : files_.CreateGroup(request_.targetDir);
    for (int32_t i = 0; i <= lastFileIndex; ++i) extracted_->CheckReplaceable(std::string(storedNames[i]));
  }

  void DecodePayload(WorkerPool& pool);

  void OpenOutput(int32_t index, uint64_t bit) {
    outStream = extracted_->Create(std::string(storedNames[index]));
    observer_.FileBegins(index, bit);
  }

  void FinishOutput(int32_t index) {
    outStream->Commit();
    outStream.reset();
    observer_.FileDecoded(index);
  }

  ExtractionRequest& request_;
  FileSystem& files_;
  ExtractionObserver& observer_;
  // The files of the archive, put in place together once it has checked out.
  std::unique_ptr<OutputGroup> extracted_;

  // Run state, by the names the format's description gives it.
  std::unique_ptr<InputFile> inStream;
  std::unique_ptr<OutputFile> outStream;
  int32_t lastFileIndex = 0;
  // Kept whole while the run lasts: observers may hold on to its names.
  ArchiveHeader header;
  const StoredNames& storedNames = header.storedNames;
  const std::vector<int32_t>& storedSizes = header.storedSizes;
  HuffmanState huffman;  // freqTable, nodeList
};

// Hands the decoded bytes to the stored files in turn, each written in blocks
// of 65,536 bytes and finished as soon as it holds all its bytes; empty files
// are made as the stream reaches them and take no bytes.
class ExtractionRun::ExtractedFiles : public ByteSink {
 public:
  // The bytes of the last file that holds any are not counted: only the
  // empty files after it begin after it, at the payload's last bit, which
  // the header's counts give. One large file is not counted at all.
  ExtractedFiles(ExtractionRun& run, const std::array<uint8_t, 256>* lengths)
      : run_(run), lengths_(lengths), buffer_(kBlockSize) {
    lastHolding_ = run_.lastFileIndex;
    while (lastHolding_ >= 0 && run_.storedSizes[lastHolding_] == 0) --lastHolding_;
    if (lengths_ == nullptr) return;
    for (int symbol = 0; symbol < 256; ++symbol)
      payloadBits_ += static_cast<uint64_t>(run_.huffman.freqTable[symbol]) * (*lengths_)[symbol];
  }

  void Start() {
    run_.OpenOutput(0, 0);
    SkipEmptyFiles();
  }

  // The decoder yields no more bytes than the sizes add up to.
  void Write(const uint8_t* data, size_t size) override {
    while (size > 0 && index_ <= run_.lastFileIndex) {
      const int64_t missing = run_.storedSizes[index_] - written_;
      const size_t take = static_cast<size_t>(std::min<int64_t>(missing, static_cast<int64_t>(size)));
      Put(data, take);
      if (lengths_ != nullptr && index_ < lastHolding_) CountBits(data, take);
      written_ += static_cast<int64_t>(take);
      data += take;
      size -= take;
      if (written_ == run_.storedSizes[index_]) {
        MoveToNextFile();
        SkipEmptyFiles();
      }
    }
  }

  bool AllWritten() const { return index_ > run_.lastFileIndex; }

 private:
  // On the calling thread, which also writes every byte out: a large chunk
  // is counted by the byte counter, a few times faster than a length looked
  // up and added a byte at a time.
  void CountBits(const uint8_t* data, size_t size) {
    const std::array<uint8_t, 256>& lengths = *lengths_;
    uint64_t bits = 0;
    if (size >= kCountedChunk) {
      uint64_t counts[256] = {};
      CountBytes(data, size, counts);
      for (int symbol = 0; symbol < 256; ++symbol) bits += counts[symbol] * lengths[symbol];
    } else {
      for (size_t k = 0; k < size; ++k) bits += lengths[data[k]];
    }
    bits_ += bits;
  }
  static constexpr size_t kCountedChunk = 16384;

  // Whole blocks go out straight from the decoder's output; only a block's
  // beginning or end is gathered in the buffer.
  void Put(const uint8_t* data, size_t size) {
    if (fill_ > 0) {
      const size_t take = std::min(size, kBlockSize - fill_);
      std::memcpy(buffer_.data() + fill_, data, take);
      fill_ += take;
      data += take;
      size -= take;
      if (fill_ < kBlockSize) return;
      Flush();
    }
    for (; size >= kBlockSize; data += kBlockSize, size -= kBlockSize) run_.outStream->Write(data, kBlockSize);
    std::memcpy(buffer_.data(), data, size);
    fill_ = size;
  }

  void Flush() {
    if (fill_ > 0) run_.outStream->Write(buffer_.data(), fill_);
    fill_ = 0;
  }

  void MoveToNextFile() {
    Flush();
    run_.FinishOutput(index_);
    if (index_ == lastHolding_) bits_ = payloadBits_;
    ++index_;
    written_ = 0;
    if (index_ <= run_.lastFileIndex) run_.OpenOutput(index_, bits_);
  }

  void SkipEmptyFiles() {
    while (index_ <= run_.lastFileIndex && run_.storedSizes[index_] == 0) MoveToNextFile();
  }

  ExtractionRun& run_;
  const std::array<uint8_t, 256>* lengths_;  // null: nobody asked for the bits
  std::vector<uint8_t> buffer_;
  size_t fill_ = 0;
  int32_t index_ = 0;
  int64_t written_ = 0;
  uint64_t bits_ = 0;         // code bits of the bytes handed on so far
  int32_t lastHolding_ = -1;  // the last file with bytes
  uint64_t payloadBits_ = 0;  // the code bits of all the bytes
};

void ExtractionRun::DecodePayload(WorkerPool& pool) {
  const std::string& archivePath = request_.archivePath;
  if (huffman.Root() == nullptr) {
    // Every stored file is empty: no payload to read.
    for (int32_t i = 0; i <= lastFileIndex; ++i) {
      OpenOutput(i, 0);
      FinishOutput(i);
    }
    return;
  }
  int64_t total = 0;
  for (int32_t size : storedSizes) total += size;
  std::array<uint8_t, 256> lengths{};
  if (observer_.WantsCodeBits()) CodeLengths(huffman.Root(), 0, lengths);
  ExtractedFiles files(*this, observer_.WantsCodeBits() ? &lengths : nullptr);
  files.Start();
  ObservedSource payload(*inStream, observer_);
  std::array<uint64_t, 256> counts{};
  DecodeOptions options;
  options.pool = &pool;
  options.counts = counts.data();
  FastDecoder(huffman.Root()).Decode(payload, static_cast<uint64_t>(total), files, options);
  if (!files.AllWritten()) throw VkzError(ErrorKind::Damaged, DamagedPayloadText(archivePath), archivePath);
  if (!CountsMatch(counts, huffman.freqTable))
    throw VkzError(ErrorKind::Damaged, DamagedContentText(archivePath), archivePath);
}

}  // namespace

void Extract(ExtractionRequest& request, FileSystem& files, ExtractionObserver& observer) {
  ExtractionRun(request, files, observer).Run();
}

}  // namespace vkz
