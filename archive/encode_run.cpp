// The compression run: a first pass counts every listed file and writes the
// header, a second pass codes the files into the payload. The calling thread
// reads the files and writes the archive, and shows everything the user
// sees; the workers count and code the parts it fills.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "archive/archive_header.h"
#include "archive/display_texts.h"
#include "archive/error_texts.h"
#include "archive/format.h"
#include "archive/progress_range.h"
#include "archive/run_state.h"
#include "archive/stream_helpers.h"
#include "archive/total_size.h"
#include "core/errors.h"
#include "core/fast_encoder.h"
#include "core/part_coding.h"
#include "core/part_ring.h"

namespace vkz {

// The buffers the calling thread reads the files into, one for each part in
// flight; both passes use them, so that the memory is touched once.
class ReadBuffers {
 public:
  ReadBuffers() {
    for (auto& buffer : buffers_) buffer.reset(new uint8_t[kPartBytes + kBlockSize]);
  }
  uint8_t* operator[](size_t i) { return buffers_[i].get(); }

 private:
  std::unique_ptr<uint8_t[]> buffers_[kPartsInFlight];
};

namespace {

std::string ArchivePathFor(const std::string& chosenName) {
  return HasExtension(chosenName, "vkz") ? chosenName : chosenName + ".vkz";
}

void WriteInt32(ByteSink& out, int32_t value) {
  uint8_t field[4];
  StoreInt32(field, value);
  out.Write(field, sizeof field);
}

// Gathers small writes into blocks of 65,536 bytes: each field of the header
// would otherwise cost a system call.
class BlockWriter : public ByteSink {
 public:
  explicit BlockWriter(ByteSink& out) : out_(out), buffer_(new uint8_t[kBlockSize]) {}
  void Write(const uint8_t* data, size_t size) override {
    while (size > 0) {
      const size_t take = std::min(size, kBlockSize - fill_);
      std::memcpy(buffer_.get() + fill_, data, take);
      fill_ += take;
      data += take;
      size -= take;
      if (fill_ == kBlockSize) Flush();
    }
  }
  void Flush() {
    if (fill_ > 0) out_.Write(buffer_.get(), fill_);
    fill_ = 0;
  }

 private:
  ByteSink& out_;
  std::unique_ptr<uint8_t[]> buffer_;
  size_t fill_ = 0;
};

// A part with a buffer for the bytes of files that are not kept.
template <class Base>
class FilePart : public Base {
 public:
  template <class... Arguments>
  explicit FilePart(uint8_t* input, Arguments&... arguments) : Base(arguments...), input_(input) {}
  uint8_t* ReadPlace() { return input_ + inputFill; }
  size_t inputFill = 0;

 private:
  uint8_t* input_;
};

// Fills parts in list order from the listed files and hands each to the
// workers when it is full. The bar advances by every read, the final empty
// one included, as the reads of one block at a time advance it.
template <class Part>
class PartFeeder {
 public:
  PartFeeder(PartRing<Part>& ring, ProgressBar& bar) : ring_(ring), bar_(bar), part_(&Next()) {}

  // Reads the `size` bytes of file `file` from `in` into `kept` (which has
  // room for one byte more), or into the parts' own buffers when it is null.
  // Returns the bytes read: fewer when the file ended early, more when it
  // holds more than its size says. The last read asks for one byte more than
  // is left, so that a file whose content outruns its size (as the files of
  // /proc do) shows it, and its short answer shows the end without a read
  // of nothing after it; that read is shown all the same, as the reads of
  // one block at a time always showed it.
  uint64_t Read(InputFile& in, int32_t file, uint8_t* kept, uint64_t size, bool counted) {
    uint64_t read = 0;
    for (;;) {
      const uint64_t left = size - read;
      const size_t ask = left > kBlockSize ? kBlockSize : static_cast<size_t>(left) + 1;
      uint8_t* place = kept != nullptr ? kept + read : part_->ReadPlace();
      const size_t n = in.Read(place, ask);
      Advance(bar_, static_cast<int64_t>(n));
      if (n == 0) return read;
      read += n;
      if (kept == nullptr) part_->inputFill += n;
      Add({place, n, file, counted});
      if (read > size) return read;
      if (read == size) break;
    }
    Advance(bar_, 0);
    return read;
  }

  // The kept bytes of a file, handed on as reading them would.
  void Replay(const uint8_t* kept, uint64_t size, int32_t file) {
    for (uint64_t offset = 0; offset < size; offset += kBlockSize) {
      const size_t n = static_cast<size_t>(std::min<uint64_t>(kBlockSize, size - offset));
      Advance(bar_, static_cast<int64_t>(n));
      Add({kept + offset, n, file, false});
    }
    Advance(bar_, 0);
  }

  void Finish() {
    if (part_->Bytes() > 0) ring_.Submit(*part_);
    ring_.Finish();
  }

 private:
  Part& Next() {
    Part& part = ring_.Next();
    part.Clear();
    part.inputFill = 0;
    return part;
  }

  void Add(const Segment& segment) {
    part_->Add(segment);
    if (part_->Bytes() < kPartBytes) return;
    ring_.Submit(*part_);
    part_ = &Next();
  }

  PartRing<Part>& ring_;
  ProgressBar& bar_;
  Part* part_;
};

template <class Part, class... Arguments>
std::vector<std::unique_ptr<Part>> MakeParts(ReadBuffers& buffers, Arguments&... arguments) {
  std::vector<std::unique_ptr<Part>> parts;
  for (size_t i = 0; i < kPartsInFlight; ++i) parts.push_back(std::make_unique<Part>(buffers[i], arguments...));
  return parts;
}

}  // namespace

void RunState::Encode(const std::string& chosenName, const std::string& decimalSeparator) {
  try {
    const std::string archivePath = ArchivePathFor(chosenName);
    CheckBeforeCompression(archivePath);
    SetUpCompression(archivePath);
    WorkerPool pool(WorkersFor(workerCount));
    FirstPassCache cache(cacheBytes, static_cast<size_t>(list_.Count()));
    ReadBuffers buffers;
    const std::vector<FirstLook> firstLooks = WriteHeaderAndCount(archivePath, pool, cache, buffers);
    DeriveCode();
    const CompressionFigures figures = CodeStatistics();
    Advance(display_, kStepAmount);
    display_.SetStepText(kWritingHeaderStepText);
    display_.Repaint();
    WriteCounts();
    WritePayload(firstLooks, pool, cache, buffers);
    FinishCompression(figures, decimalSeparator);
  } catch (...) {
    Close();
    throw;
  }
}

void RunState::CheckBeforeCompression(const std::string& archivePath) {
  // An archive of no file would be unreadable: its last file index is -1.
  if (list_.Count() == 0) throw VkzError(kNothingToCompress);
  if (KilobytesOfTotalText(list_.TotalSizeText()) >= kTotalLimitKb) throw VkzError(TotalTooLargeText());
  CheckListedFiles(archivePath);
}

// Everything that would make the archive wrong or unreadable, or destroy a
// file, is refused here, before the archive exists.
void RunState::CheckListedFiles(const std::string& archivePath) {
  const FileInfo archive = files_.Stat(archivePath);
  std::unordered_map<std::string, std::string> pathOfStoredName;
  int64_t totalBytes = 0;
  for (int i = 0; i < list_.Count(); ++i) {
    const std::string path = list_.Entry(i).path;
    const FileInfo info = files_.Stat(path);
    if (info.kind == FileKind::Folder || info.kind == FileKind::Other)
      throw VkzError(ErrorKind::Open, NotRegularFileText(path), path);
    if (path == archivePath || SameFile(info, archive)) throw VkzError(ArchiveIsListedText(archivePath));
    // The reader refuses an archive holding such a name, and of two files of
    // one name it would keep only the last. A backslash in the file's own
    // name would cut the stored name there: it would come back as another.
    const std::string storedName = ToShortString(BareFileName(path));
    const bool backslash = path.find('\\', path.rfind('/') + 1) != std::string::npos;
    if (backslash || !IsSafeStoredName(storedName))
      throw VkzError(ErrorKind::Unstorable, UnstorableNameText(path), path);
    const auto [earlier, isNew] = pathOfStoredName.emplace(storedName, path);
    if (!isNew) throw VkzError(ErrorKind::Unstorable, SameStoredNameText(earlier->second, path), path);
    // A missing file is reported when the first pass tries to open it.
    if (info.kind == FileKind::Regular) totalBytes += info.size;
  }
  if ((totalBytes + kBytesPerKb - 1) / kBytesPerKb >= kTotalLimitKb) throw VkzError(TotalTooLargeText());
  files_.CheckReplaceable(archivePath);
}

void RunState::SetUpCompression(const std::string& archivePath) {
  display_.SetStepText(kInitialisingStepText);
  nameBuffer = ToShortString(BareFileName(archivePath));
  display_.SetStateText(CompressingStateText(nameBuffer));
  const int64_t totalKb = KilobytesOfTotalText(list_.TotalSizeText());
  display_.SetMinimum(0);
  display_.SetPosition(display_.Minimum());
  display_.SetMaximum(static_cast<int32_t>(CompressionBarMaximum(totalKb)));

  startTime = clock_.TimeOfDay();
  totalInput = 0;
  outputSize = 0;
  display_.Repaint();
  InitList(huffman.nodeList);
  huffman.ResetTables();
  Advance(display_, kStepAmount);
  display_.SetStepText(kCountingFilesStepText);
  display_.Repaint();
}

// The calling thread reads; the workers count. A file's counts are known
// only when its parts come back, so its digest is added up then.
std::vector<RunState::FirstLook> RunState::WriteHeaderAndCount(const std::string& archivePath, WorkerPool& pool,
                                                               FirstPassCache& cache, ReadBuffers& buffers) {
  lastFileIndex = CheckedAdd32(list_.Count(), -1);
  outStream = files_.Create(archivePath);
  BlockWriter header(*outStream);
  WriteInt32(header, lastFileIndex);
  Advance(display_, kStepAmount);

  std::vector<FirstLook> firstLooks(static_cast<size_t>(lastFileIndex) + 1);
  using Part = FilePart<CountingPart>;
  PartRing<Part> ring(pool, MakeParts<Part>(buffers), [&](Part& part) {
    for (int v = 0; v < 256; ++v)
      huffman.freqTable[v] = CheckedAdd32(huffman.freqTable[v], static_cast<int64_t>(part.counts[v]));
    for (size_t s = 0; s < part.segments.size(); ++s) firstLooks[part.segments[s].tag].countsDigest += part.digests[s];
  });
  PartFeeder<Part> feeder(ring, display_);
  for (int32_t i = 0; i <= lastFileIndex; ++i) {
    const ListEntry entry = list_.Entry(i);
    inStream = files_.OpenRead(entry.path);
    const FileInfo opened = inStream->Info();
    uint8_t* kept = cache.Reserve(static_cast<size_t>(i), opened.size);
    const uint64_t read = feeder.Read(*inStream, i, kept, static_cast<uint64_t>(opened.size), false);
    display_.SetStepText(CountedFileStepText(entry.name));
    display_.Repaint();
    // The header must hold exactly the bytes that were counted.
    if (read != static_cast<uint64_t>(opened.size) || !Unchanged(opened, inStream->Info()))
      throw VkzError(ErrorKind::Changed, FileChangedText(entry.path), entry.path);
    firstLooks[i].info = opened;

    nameBuffer = ToShortString(BareFileName(entry.path));
    const NameBlock block = MakeNameBlock(nameBuffer);
    header.Write(block.data(), block.size());
    const int32_t size = CheckedAdd32(opened.size, 0);
    WriteInt32(header, size);
    totalInput = CheckedAdd32(totalInput, size);
    inStream.reset();
  }
  feeder.Finish();
  header.Flush();
  return firstLooks;
}

void RunState::DeriveCode() {
  huffman.FillList();
  Advance(display_, kStepAmount);
  display_.SetStepText(kBuildingTreeStepText);
  display_.Repaint();
  huffman.BuildTree();
  Advance(display_, kStepAmount);
  display_.SetStepText(kDerivingCodeStepText);
  display_.Repaint();
  if (huffman.Root() != nullptr && !IsLeaf(huffman.Root())) nameBuffer.clear();
  huffman.AssignCodes();
}

CompressionFigures RunState::CodeStatistics() const {
  CompressionFigures figures;
  if (totalInput == 0) return figures;
  for (int v = 0; v < 256; ++v) {
    const double p = static_cast<double>(huffman.freqTable[v]) / totalInput;
    figures.averageBits += p * static_cast<double>(huffman.codeTable[v].size());
    if (huffman.freqTable[v] > 0) {
      const long double q = static_cast<long double>(huffman.freqTable[v]) / totalInput;
      figures.entropy += -(q * std::log(q)) / std::log(2.0L);
    }
  }
  return figures;
}

void RunState::WriteCounts() {
  uint8_t table[kCountTableSize];
  for (int v = 0; v < 256; ++v) StoreInt32(table + 4 * v, huffman.freqTable[v]);
  outStream->Write(table, sizeof table);
}

// Every file is coded again and must be what the first pass counted: the
// header and the code were made from those counts. A kept file is what the
// first pass counted; it must still look as it did then. A file read again is
// counted again, part by part, as it is coded, so a byte value the first
// pass never saw, whose code is empty, is refused before its part reaches the
// archive; its counts must come out as the first pass's.
void RunState::WritePayload(const std::vector<FirstLook>& firstLooks, WorkerPool& pool, const FirstPassCache& cache,
                            ReadBuffers& buffers) {
  const FastCode code(huffman.codeTable);
  FastPayloadWriter writer(code, *outStream);
  std::vector<std::string> paths;
  for (int i = 0; i < list_.Count(); ++i) paths.push_back(list_.Entry(i).path);
  struct Recount {
    uint64_t bytes = 0;
    uint64_t digest = 0;
  };
  std::vector<Recount> recounted(paths.size());
  using Part = FilePart<EncodingPart>;
  PartRing<Part> ring(pool, MakeParts<Part>(buffers, code), [&](Part& part) {
    for (size_t s = 0; s < part.segments.size(); ++s) {
      const Segment& segment = part.segments[s];
      if (static_cast<int>(s) == part.refused)
        throw VkzError(ErrorKind::Changed, FileChangedText(paths[segment.tag]), paths[segment.tag]);
      if (!segment.counted) continue;
      Recount& again = recounted[segment.tag];
      again.digest += part.digests[s];
      again.bytes += segment.size;
      const FirstLook& first = firstLooks[segment.tag];
      if (again.bytes == static_cast<uint64_t>(first.info.size) && again.digest != first.countsDigest)
        throw VkzError(ErrorKind::Changed, FileChangedText(paths[segment.tag]), paths[segment.tag]);
    }
    writer.Append(part.Packed(), part.bits);
  });
  PartFeeder<Part> feeder(ring, display_);
  for (int32_t i = 0; list_.Count() > 0; ++i) {
    const ListEntry entry = list_.Entry(0);
    const FirstLook& first = firstLooks.at(i);
    const uint8_t* kept = cache.Bytes(static_cast<size_t>(i));
    if (kept != nullptr) {
      display_.SetStepText(CodingFileStepText(entry.name));
      display_.Repaint();
      if (!Unchanged(files_.Stat(entry.path), first.info))
        throw VkzError(ErrorKind::Changed, FileChangedText(entry.path), entry.path);
      feeder.Replay(kept, static_cast<uint64_t>(first.info.size), i);
    } else {
      inStream = files_.OpenRead(entry.path);
      display_.SetStepText(CodingFileStepText(entry.name));
      display_.Repaint();
      if (!Unchanged(inStream->Info(), first.info))
        throw VkzError(ErrorKind::Changed, FileChangedText(entry.path), entry.path);
      const uint64_t size = static_cast<uint64_t>(first.info.size);
      const uint64_t read = feeder.Read(*inStream, i, nullptr, size, true);
      if (read != size || !Unchanged(inStream->Info(), first.info))
        throw VkzError(ErrorKind::Changed, FileChangedText(entry.path), entry.path);
      inStream.reset();
    }
    list_.RemoveFirst();
    list_.UpdateTotalSize();
  }
  feeder.Finish();
  writer.Finish();
  outputSize = CheckedAdd32(outStream->Size(), 0);
  outStream->Commit();
  outStream.reset();
}

void RunState::FinishCompression(CompressionFigures figures, const std::string& decimalSeparator) {
  display_.SetStepText(kCompressionDoneStepText);
  display_.Repaint();
  figures.ratio = totalInput > 0 ? static_cast<double>(outputSize) / totalInput * 100 : 0;
  figures.totalInput = totalInput;
  figures.outputSize = outputSize;
  huffman.ReleaseTree();
  display_.SetPosition(display_.Maximum());
  figures.timeText = CompressionTimeText(ElapsedMilliseconds(startTime, clock_.TimeOfDay()));
  display_.SetStepText(kCompressionEndStepText);
  display_.SetStateText(kIdleStateText);
  display_.EnableMainWindow();
  display_.ShowMessage(StatisticsMessage(figures, decimalSeparator));
  display_.SetMinimum(0);
  display_.SetPosition(display_.Minimum());
}

}  // namespace vkz
