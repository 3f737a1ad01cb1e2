// The extraction run: every listed archive is unpacked into targetDir.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "archive/archive_header.h"
#include "archive/display_texts.h"
#include "archive/error_texts.h"
#include "archive/format.h"
#include "archive/progress_range.h"
#include "archive/run_state.h"
#include "archive/stream_helpers.h"
#include "core/errors.h"
#include "core/fast_decoder.h"

namespace vkz {

// Hands the decoded bytes to the stored files in turn, each written in blocks
// of 65,536 bytes and finished as soon as it holds all its bytes; empty files
// are made as the stream reaches them and take no bytes.
class RunState::ExtractedFiles : public ByteSink {
 public:
  explicit ExtractedFiles(RunState& run) : run_(run), buffer_(kBlockSize) {}

  void Start() {
    run_.OpenOutput(0);
    SkipEmptyFiles();
  }

  // The decoder yields no more bytes than the sizes add up to.
  void Write(const uint8_t* data, size_t size) override {
    while (size > 0 && index_ <= run_.lastFileIndex) {
      const int64_t missing = run_.storedSizes[index_] - written_;
      const size_t take = static_cast<size_t>(std::min<int64_t>(missing, static_cast<int64_t>(size)));
      Put(data, take);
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
    run_.outStream->Commit();
    run_.outStream.reset();
    ++index_;
    written_ = 0;
    if (index_ <= run_.lastFileIndex) run_.OpenOutput(index_);
  }

  void SkipEmptyFiles() {
    while (index_ <= run_.lastFileIndex && run_.storedSizes[index_] == 0) MoveToNextFile();
  }

  RunState& run_;
  std::vector<uint8_t> buffer_;
  size_t fill_ = 0;
  int32_t index_ = 0;
  int64_t written_ = 0;
};

namespace {

bool CountsMatch(const std::array<uint64_t, 256>& counts, const FreqTable& stored) {
  for (int v = 0; v < 256; ++v)
    if (counts[v] != static_cast<uint64_t>(stored[v])) return false;
  return true;
}

}  // namespace

void RunState::Decode() {
  try {
    CheckListedArchives();
    startTime = clock_.TimeOfDay();
    display_.SetStateText(kExtractingStateText);
    display_.SetStepText(kInitialisingStepText);
    display_.Repaint();
    huffman.ResetTables();
    InitList(huffman.nodeList);
    WorkerPool pool(WorkersFor(workerCount));
    while (list_.Count() > 0) {
      DecodeArchive(list_.Entry(0), pool);
      list_.RemoveFirst();
      list_.UpdateTotalSize();
    }
  } catch (...) {
    Close();
    throw;
  }
  display_.SetPosition(display_.Maximum());
  const std::string timeText = ExtractionTimeText(ElapsedMilliseconds(startTime, clock_.TimeOfDay()));
  display_.SetStateText(kIdleStateText);
  display_.SetStepText(kExtractionEndStepText);
  display_.EnableMainWindow();
  display_.ShowMessage(ExtractionMessage(timeText));
  display_.SetMinimum(0);
  display_.SetPosition(display_.Minimum());
}

// Before the first busy text, so that a refusal leaves the display as it was.
void RunState::CheckListedArchives() {
  for (int i = 0; i < list_.Count(); ++i) {
    // Never opened unless regular: a FIFO would block the run for good.
    const std::string path = list_.Entry(i).path;
    const FileKind kind = files_.Stat(path).kind;
    if (kind == FileKind::Folder || kind == FileKind::Other)
      throw VkzError(ErrorKind::Open, NotRegularFileText(path), path);
  }
}

void RunState::DecodeArchive(const ListEntry& entry, WorkerPool& pool) {
  inStream = files_.OpenRead(entry.path);
  display_.SetStateText(ExtractingArchiveStateText(entry.name));
  display_.Repaint();
  const int64_t archiveSize = inStream->Size();
  display_.SetMinimum(0);
  display_.SetPosition(display_.Minimum());
  display_.SetMaximum(CheckedAdd32(archiveSize, kTreeStepsRange));
  display_.SetStepText(kReadingHeaderStepText);
  display_.Repaint();

  ArchiveHeader header = ReadArchiveHeader(*inStream, archiveSize, entry.path, display_);
  lastFileIndex = header.lastFileIndex;
  storedNames = std::move(header.storedNames);
  storedSizes = std::move(header.storedSizes);
  huffman.freqTable = header.freqTable;
  // Every name is checked before the first file is written.
  extracted_ = files_.CreateGroup(targetDir);
  for (int32_t i = 0; i <= lastFileIndex; ++i) extracted_->CheckReplaceable(std::string(storedNames[i]));

  display_.SetStepText(kBuildingTreeStepText);
  display_.Repaint();
  huffman.FillList();
  Advance(display_, kTreeStepAmount);
  huffman.BuildTree();
  Advance(display_, kTreeStepAmount);
  // A payload shorter than its counts need is refused before any file exists.
  CheckArchiveLength(lastFileIndex + int64_t{1}, PayloadLengthOf(huffman.Root(), huffman.freqTable), archiveSize,
                     entry.path);

  DecodePayload(entry.path, pool);
  // The archive checked out: its files appear now, all of them.
  extracted_->Commit();
  extracted_.reset();
  huffman.ReleaseTree();
  inStream.reset();
  outStream.reset();
  display_.SetStepText(kExtractionDoneStepText);
  display_.Repaint();
}

// The workers decode and count; the calling thread reads the archive and
// writes the files.
void RunState::DecodePayload(const std::string& archivePath, WorkerPool& pool) {
  if (huffman.Root() == nullptr) {
    // Every stored file is empty: no payload to read.
    for (int32_t i = 0; i <= lastFileIndex; ++i) {
      OpenOutput(i);
      outStream->Commit();
      outStream.reset();
    }
    return;
  }
  int64_t total = 0;
  for (int32_t size : storedSizes) total += size;
  ExtractedFiles files(*this);
  files.Start();
  MeteredSource payload(*inStream, &display_);
  std::array<uint64_t, 256> counts{};
  DecodeOptions options;
  options.pool = &pool;
  options.counts = counts.data();
  FastDecoder(huffman.Root()).Decode(payload, static_cast<uint64_t>(total), files, options);
  if (!files.AllWritten()) throw VkzError(ErrorKind::Damaged, DamagedPayloadText(archivePath), archivePath);
  if (!CountsMatch(counts, huffman.freqTable))
    throw VkzError(ErrorKind::Damaged, DamagedContentText(archivePath), archivePath);
}

void RunState::OpenOutput(int32_t index) {
  const std::string name(storedNames[index]);
  outStream = extracted_->Create(name);
  display_.SetStepText(WritingFileStepText(name));
  display_.Repaint();
}

}  // namespace vkz
