// The compression run: a first pass counts every input and writes the header,
// a second pass codes the inputs into the payload. The calling thread reads
// the inputs, writes the archive and tells the observer what it did; the
// workers count and code the parts it fills, and open the inputs ahead of it.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "archive/archive_header.h"
#include "archive/display_texts.h"
#include "archive/engine.h"
#include "archive/error_texts.h"
#include "archive/first_pass_cache.h"
#include "archive/format.h"
#include "archive/open_ahead.h"
#include "archive/progress_range.h"
#include "archive/stored_names.h"
#include "archive/stream_helpers.h"
#include "core/errors.h"
#include "core/fast_encoder.h"
#include "core/part_coding.h"
#include "core/part_ring.h"
#include "core/worker_pool.h"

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

// Fills parts in input order from the inputs and hands each to the workers
// when it is full. The observer hears of every read, the final empty one
// included, as the reads of one block at a time would make them.
template <class Part>
class PartFeeder {
 public:
  PartFeeder(PartRing<Part>& ring, CompressionObserver& observer, int pass)
      : ring_(ring), observer_(observer), pass_(pass), part_(&Next()) {}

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
      observer_.InputRead(pass_, file, n);
      if (n == 0) return read;
      read += n;
      if (kept == nullptr) part_->inputFill += n;
      Add({place, n, file, counted});
      if (read > size) return read;
      if (read == size) break;
    }
    observer_.InputRead(pass_, file, 0);
    return read;
  }

  // The kept bytes of a file, handed on as reading them would.
  void Replay(const uint8_t* kept, uint64_t size, int32_t file) {
    for (uint64_t offset = 0; offset < size; offset += kBlockSize) {
      const size_t n = static_cast<size_t>(std::min<uint64_t>(kBlockSize, size - offset));
      observer_.InputRead(pass_, file, n);
      Add({kept + offset, n, file, false});
    }
    observer_.InputRead(pass_, file, 0);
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
  CompressionObserver& observer_;
  int pass_;
  Part* part_;
};

template <class Part, class... Arguments>
std::vector<std::unique_ptr<Part>> MakeParts(ReadBuffers& buffers, Arguments&... arguments) {
  std::vector<std::unique_ptr<Part>> parts;
  for (size_t i = 0; i < kPartsInFlight; ++i) parts.push_back(std::make_unique<Part>(buffers[i], arguments...));
  return parts;
}

class CompressionRun {
 public:
  CompressionRun(CompressionRequest& request, FileSystem& files, Clock& clock, CompressionObserver& observer)
      : request_(request), files_(files), clock_(clock), observer_(observer), inputs_(request.inputs) {}

  CompressionOutcome Run() {
    WorkerPool pool(WorkersFor(request_.workers));
    CheckInputs(pool);
    observer_.Started(request_.archivePath, totalBytes_);
    startTime = clock_.TimeOfDay();
    InitList(huffman.nodeList);
    huffman.ResetTables();
    observer_.Step(CompressionStep::CountingFiles);
    FirstPassCache cache(request_.cacheBytes, inputs_.size());
    ReadBuffers buffers;
    const std::vector<FirstLook> firstLooks = WriteHeaderAndCount(pool, cache, buffers);
    DeriveCode();
    CompressionOutcome outcome = Statistics();
    observer_.Step(CompressionStep::WritingCounts);
    WriteCounts();
    WritePayload(firstLooks, pool, cache, buffers);
    observer_.Step(CompressionStep::Done);
    huffman.ReleaseTree();
    outcome.outputSize = outputSize;
    outcome.ratio = totalInput > 0 ? static_cast<double>(outputSize) / totalInput * 100 : 0;
    outcome.milliseconds = ElapsedMilliseconds(startTime, clock_.TimeOfDay());
    observer_.Finished(outcome);
    return outcome;
  }

 private:
  // What the first pass saw of an input, for the second to compare.
  struct FirstLook {
    FileInfo info;
    uint64_t countsDigest = 0;
  };

  std::string PathOf(size_t i) const { return std::string(inputs_.Path(i)); }
  std::unique_ptr<InputFile> Open(size_t i) const {
    const PackInputs::Opener* open = inputs_.OpenerOf(i);
    return open != nullptr ? (*open)() : files_.OpenRead(PathOf(i));
  }
  FileInfo Look(size_t i) const {
    const PackInputs::Opener* open = inputs_.OpenerOf(i);
    return open != nullptr ? (*open)()->Info() : files_.Stat(PathOf(i));
  }

  // Opens a pass's inputs ahead on the workers, where there are any, the file
  // system allows it and there is more than one to open: `look(i)` says
  // which are only looked at. An input the caller holds is left to the
  // calling thread.
  std::optional<OpenAhead> OpenPassAhead(WorkerPool& pool, std::function<bool(size_t)> look) const {
    if (pool.Workers() < 2 || !files_.OpensFromAnyThread() || inputs_.size() < 2) return std::nullopt;
    auto prepare = [this, look](size_t i, OpenAhead::Prepared& ahead) {
      if (inputs_.OpenerOf(i) != nullptr) return;
      if (look(i)) {
        ahead.info = Look(i);
      } else {
        ahead.file = Open(i);
      }
    };
    return std::optional<OpenAhead>(std::in_place, inputs_.size(), prepare, pool);
  }
  // What was prepared ahead for input `i`; nothing when the calling thread
  // is to open it. Every input is taken, in order.
  std::optional<OpenAhead::Prepared> TakePrepared(std::optional<OpenAhead>& ahead, size_t i) const {
    if (!ahead) return std::nullopt;
    OpenAhead::Prepared prepared = ahead->Take(i);
    if (inputs_.OpenerOf(i) != nullptr) return std::nullopt;
    return prepared;
  }

  [[noreturn]] void Changed(size_t i) const {
    const std::string path = PathOf(i);
    throw VkzError(ErrorKind::Changed, FileChangedText(path), path);
  }

  // Everything that would make the archive wrong or unreadable, or destroy a
  // file, is refused here, before the archive exists.
  void CheckInputs(WorkerPool& pool) {
    // An archive of no file would be unreadable: its last file index is -1.
    if (inputs_.empty()) throw VkzError(kNothingToCompress);
    const std::string& archivePath = request_.archivePath;
    const FileInfo archive = request_.stream ? FileInfo{} : files_.Stat(archivePath);
    // A name block holds no more than a short string does: the store cuts
    // the names as the blocks will.
    storedNames_.Reserve(inputs_.size());
    for (size_t i = 0; i < inputs_.size(); ++i) storedNames_.Add(inputs_.StoredName(i));
    DistinctNames distinct(storedNames_);
    distinct.Reserve(inputs_.size());
    int64_t totalKb = 0;
    std::optional<OpenAhead> ahead = OpenPassAhead(pool, [](size_t) { return true; });
    for (size_t i = 0; i < inputs_.size(); ++i) {
      const std::string path = PathOf(i);
      const std::optional<OpenAhead::Prepared> prepared = TakePrepared(ahead, i);
      const FileInfo info = prepared ? prepared->info : Look(i);
      if (info.kind == FileKind::Folder) throw VkzError(ErrorKind::Folder, NotRegularFileText(path), path);
      if (info.kind == FileKind::Other) throw VkzError(ErrorKind::Open, NotRegularFileText(path), path);
      if (inputs_.OpenerOf(i) == nullptr && (path == archivePath || SameFile(info, archive)))
        throw VkzError(ArchiveIsListedText(archivePath));
      CheckStoredName(i, path, distinct);
      // A missing file is reported when the first pass tries to open it.
      if (info.kind != FileKind::Regular) continue;
      // As the list shows it: each file rounded up to whole KB, without
      // passing the largest size a file system may report. The total stays
      // below the limit, so the bytes add up without overflow.
      totalKb += info.size / kBytesPerKb + (info.size % kBytesPerKb != 0 ? 1 : 0);
      if (totalKb >= kTotalLimitKb) throw VkzError(TotalTooLargeText());
      totalBytes_ += info.size;
    }
    if (!request_.stream) files_.CheckReplaceable(archivePath);
  }

  // The reader refuses an archive holding an unsafe name, and of two files of
  // one name it would keep only the last. A backslash in a file's own name
  // would cut the stored name there: it would come back as another.
  void CheckStoredName(size_t i, const std::string& path, DistinctNames& distinct) const {
    const bool backslash = inputs_.OpenerOf(i) == nullptr && path.find('\\', path.rfind('/') + 1) != std::string::npos;
    if (backslash || !IsSafeStoredName(storedNames_[i]))
      throw VkzError(ErrorKind::Unstorable, UnstorableNameText(path), path);
    const size_t earlier = distinct.InsertOrFind(i);
    if (earlier != DistinctNames::kNone)
      throw VkzError(ErrorKind::Unstorable, SameStoredNameText(PathOf(earlier), path), path);
  }

  // The calling thread reads; the workers count. A file's counts are known
  // only when its parts come back, so its digest is added up then.
  std::vector<FirstLook> WriteHeaderAndCount(WorkerPool& pool, FirstPassCache& cache, ReadBuffers& buffers) {
    lastFileIndex = CheckedAdd32(static_cast<int64_t>(inputs_.size()), -1);
    outStream = request_.stream ? std::move(request_.stream) : files_.Create(request_.archivePath);
    BlockWriter header(*outStream);
    WriteInt32(header, lastFileIndex);
    observer_.Step(CompressionStep::ArchiveCreated);

    std::vector<FirstLook> firstLooks(inputs_.size());
    using Part = FilePart<CountingPart>;
    PartRing<Part> ring(pool, MakeParts<Part>(buffers), [&](Part& part) {
      for (int v = 0; v < 256; ++v)
        huffman.freqTable[v] = CheckedAdd32(huffman.freqTable[v], static_cast<int64_t>(part.counts[v]));
      for (size_t s = 0; s < part.segments.size(); ++s)
        firstLooks[part.segments[s].tag].countsDigest += part.digests[s];
    });
    PartFeeder<Part> feeder(ring, observer_, 1);
    std::optional<OpenAhead> ahead = OpenPassAhead(pool, [](size_t) { return false; });
    for (int32_t i = 0; i <= lastFileIndex; ++i) {
      std::optional<OpenAhead::Prepared> prepared = TakePrepared(ahead, i);
      inStream = prepared ? std::move(prepared->file) : Open(i);
      const FileInfo opened = inStream->Info();
      uint8_t* kept = cache.Reserve(static_cast<size_t>(i), opened.size);
      const uint64_t read = feeder.Read(*inStream, i, kept, static_cast<uint64_t>(opened.size), false);
      observer_.InputCounted(i);
      // The header must hold exactly the bytes that were counted. A change
      // during this read shows in the second pass's look, which is compared
      // with this open's: a look here too would cost each small file a call.
      if (read != static_cast<uint64_t>(opened.size)) Changed(i);
      firstLooks[i].info = opened;

      nameBuffer.assign(storedNames_[i]);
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

  void DeriveCode() {
    huffman.FillList();
    observer_.Step(CompressionStep::BuildingTree);
    huffman.BuildTree();
    observer_.Step(CompressionStep::DerivingCode);
    if (huffman.Root() != nullptr && !IsLeaf(huffman.Root())) nameBuffer.clear();
    huffman.AssignCodes();
  }

  CompressionOutcome Statistics() const {
    CompressionOutcome outcome;
    outcome.totalInput = totalInput;
    if (totalInput == 0) return outcome;
    for (int v = 0; v < 256; ++v) {
      const double p = static_cast<double>(huffman.freqTable[v]) / totalInput;
      outcome.averageBits += p * static_cast<double>(huffman.codeTable[v].size());
      if (huffman.freqTable[v] > 0) {
        const long double q = static_cast<long double>(huffman.freqTable[v]) / totalInput;
        outcome.entropy += -(q * std::log(q)) / std::log(2.0L);
      }
    }
    return outcome;
  }

  void WriteCounts() {
    uint8_t table[kCountTableSize];
    for (int v = 0; v < 256; ++v) StoreInt32(table + 4 * v, huffman.freqTable[v]);
    outStream->Write(table, sizeof table);
  }

  // Every input is coded again and must be what the first pass counted: the
  // header and the code were made from those counts. A kept input is what the
  // first pass counted; it must still look as it did then. An input read
  // again is counted again, part by part, in the sweep that codes it, and a
  // part holding a byte value the first pass never saw, whose code is empty,
  // is refused before it joins the payload; its counts must come out as the
  // first pass's.
  void WritePayload(const std::vector<FirstLook>& firstLooks, WorkerPool& pool, const FirstPassCache& cache,
                    ReadBuffers& buffers) {
    const FastCode code(huffman.codeTable);
    FastPayloadWriter writer(code, *outStream);
    SecondPass pass(*this, firstLooks, writer);
    using Part = FilePart<EncodingPart>;
    PartRing<Part> ring(pool, MakeParts<Part>(buffers, code), [&](Part& part) { pass.Collect(part); });
    PartFeeder<Part> feeder(ring, observer_, 2);
    std::optional<OpenAhead> ahead = OpenPassAhead(pool, [&cache](size_t i) { return cache.Bytes(i) != nullptr; });
    int32_t current = 0;
    try {
      for (; current <= lastFileIndex; ++current) ReadAgain(current, firstLooks[current], cache, feeder, ahead);
      feeder.Finish();
    } catch (const VkzError&) {
      pass.Stop(current, current <= lastFileIndex ? &feeder : nullptr);
      throw;
    }
    // Every input is coded; the last block goes out after.
    pass.ReportCoded(inputs_.size());
    writer.Finish();
    outputSize = CheckedAdd32(outStream->Size(), 0);
    outStream->Commit();
    outStream.reset();
  }

  template <class Feeder>
  void ReadAgain(int32_t i, const FirstLook& first, const FirstPassCache& cache, Feeder& feeder,
                 std::optional<OpenAhead>& ahead) {
    const uint64_t size = static_cast<uint64_t>(first.info.size);
    const uint8_t* kept = cache.Bytes(static_cast<size_t>(i));
    std::optional<OpenAhead::Prepared> prepared = TakePrepared(ahead, i);
    if (kept != nullptr) {
      observer_.InputStarted(i);
      if (!Unchanged(prepared ? prepared->info : Look(i), first.info)) Changed(i);
      feeder.Replay(kept, size, i);
      return;
    }
    inStream = prepared ? std::move(prepared->file) : Open(i);
    observer_.InputStarted(i);
    if (!Unchanged(inStream->Info(), first.info)) Changed(i);
    const uint64_t read = feeder.Read(*inStream, i, nullptr, size, true);
    if (read != size || !Unchanged(inStream->Info(), first.info)) Changed(i);
    inStream.reset();
  }

  // The coded parts as they come back: checked, joined to the payload, and
  // each input told as coded once all of its bytes are in. Where the run
  // stops on an error, it tells the observer at which input, and how far
  // into it, a run coding one block after the other would have stopped.
  class SecondPass {
   public:
    SecondPass(CompressionRun& run, const std::vector<FirstLook>& firstLooks, FastPayloadWriter& writer)
        : run_(run), firstLooks_(firstLooks), writer_(writer), progress_(firstLooks.size()) {}

    template <class Part>
    void Collect(Part& part) {
      CheckRecount(part);
      try {
        writer_.Append(part.Packed(), part.bits);
      } catch (const VkzError&) {
        StopAtFailedBlock(part);
        throw;
      }
      bitsBefore_ += part.bits;
      for (const Segment& segment : part.segments) progress_[segment.tag].coded += segment.size;
      ReportCoded(WholeUpTo());
    }

    // Inputs are coded in order; an empty one as soon as those before it are.
    void ReportCoded(size_t upTo) {
      for (upTo = std::min(upTo, limit_); next_ < upTo; ++next_) run_.observer_.InputCoded(static_cast<int32_t>(next_));
    }

    // The run stops at input `current` on the reading side: what was read
    // before it is coded first, unless that fails first.
    template <class Feeder>
    void Stop(int32_t current, Feeder* reading) {
      if (!stopped_) {
        limit_ = static_cast<size_t>(current);
        stopped_ = true;
        stopIndex_ = current;
        try {
          if (reading != nullptr) reading->Finish();
        } catch (const VkzError&) {
          // A failure in joining what came before stops the run there instead.
        }
      }
      run_.observer_.Stopped(stopIndex_, stopBytes_);
    }

   private:
    template <class Part>
    void CheckRecount(const Part& part) {
      for (size_t s = 0; s < part.segments.size(); ++s) {
        const Segment& segment = part.segments[s];
        if (static_cast<int>(s) == part.refused) Refuse(part, s);
        if (!segment.counted) continue;
        Progress& again = progress_[segment.tag];
        again.digest += part.digests[s];
        again.recounted += segment.size;
        const FirstLook& first = firstLooks_[segment.tag];
        if (again.recounted == static_cast<uint64_t>(first.info.size) && again.digest != first.countsDigest)
          Refuse(part, s);
      }
    }

    // Segment `s` holds bytes the first pass did not count: its input stops
    // the run, after the inputs wholly before it.
    template <class Part>
    [[noreturn]] void Refuse(const Part& part, size_t s) {
      const int32_t tag = part.segments[s].tag;
      for (size_t before = 0; before < s; ++before)
        progress_[part.segments[before].tag].coded += part.segments[before].size;
      StopAt(tag, UINT64_MAX);
      run_.Changed(static_cast<size_t>(tag));
    }

    // A block of the payload goes out when its last bit is coded, so when
    // writing it failed, the inputs whose last bit came before had been coded
    // whole, and the input being coded had been read up to the block holding
    // the byte of that bit. Only on this path are bytes weighed in code bits.
    template <class Part>
    void StopAtFailedBlock(const Part& part) {
      constexpr uint64_t kBlockBits = uint64_t{8} * kBlockSize;
      const uint64_t failedBlockEnd = (bitsBefore_ / kBlockBits + 1) * kBlockBits;
      uint64_t bit = bitsBefore_;
      for (const Segment& segment : part.segments) {
        const uint64_t start = progress_[segment.tag].coded;
        for (size_t k = 0; k < segment.size; ++k) {
          bit += run_.huffman.codeTable[segment.data[k]].size();
          if (bit >= failedBlockEnd) return StopAt(segment.tag, start + k + 1);
        }
        progress_[segment.tag].coded += segment.size;
      }
      StopAt(static_cast<int32_t>(WholeUpTo()), UINT64_MAX);
    }

    void StopAt(int32_t index, uint64_t bytes) {
      ReportCoded(WholeUpTo());
      stopped_ = true;
      stopIndex_ = index;
      stopBytes_ = bytes;
      limit_ = 0;  // nothing more is coded
    }

    size_t WholeUpTo() const {
      size_t i = next_;
      while (i < progress_.size() && progress_[i].coded == static_cast<uint64_t>(firstLooks_[i].info.size)) ++i;
      return i;
    }

    struct Progress {
      uint64_t coded = 0;  // bytes of the input in the payload
      uint64_t recounted = 0;
      uint64_t digest = 0;
    };

    CompressionRun& run_;
    const std::vector<FirstLook>& firstLooks_;
    FastPayloadWriter& writer_;
    std::vector<Progress> progress_;
    size_t next_ = 0;          // the first input not yet told as coded
    size_t limit_ = SIZE_MAX;  // none at or after it is told
    uint64_t bitsBefore_ = 0;  // in the payload before the part being joined
    bool stopped_ = false;
    int32_t stopIndex_ = 0;
    uint64_t stopBytes_ = UINT64_MAX;  // how far into it; all that was read
  };

  CompressionRequest& request_;
  FileSystem& files_;
  Clock& clock_;
  CompressionObserver& observer_;
  const PackInputs& inputs_;
  StoredNames storedNames_;  // as the name blocks hold them
  int64_t totalBytes_ = 0;

  // Run state, by the names the format's description gives it.
  std::unique_ptr<InputFile> inStream;
  std::unique_ptr<OutputFile> outStream;
  int32_t lastFileIndex = 0;
  double startTime = 0;
  int32_t totalInput = 0;
  int32_t outputSize = 0;
  std::string nameBuffer;
  HuffmanState huffman;  // freqTable, codeTable, nodeList
};

}  // namespace

CompressionOutcome Compress(CompressionRequest& request, FileSystem& files, Clock& clock,
                            CompressionObserver& observer) {
  return CompressionRun(request, files, clock, observer).Run();
}

}  // namespace vkz
