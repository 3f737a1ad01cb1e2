// The window's display of a run, call by call, against a model of the runs
// as they were first described: one thread, files read in blocks of 65,536
// bytes, each block shown as it is read, each file's text when it begins, each
// entry leaving the list when its file is coded. The runs use worker threads
// and read ahead; what the window shows must not tell.
#include <algorithm>

#include "archive/display_texts.h"
#include "archive/engine.h"
#include "archive/error_texts.h"
#include "archive/progress_range.h"
#include "archive/total_size.h"
#include "core/huffman.h"
#include "run_fixture.h"

namespace vkz::test {
namespace {

constexpr uint64_t kBlock = 65536;

// The display calls as the recording display logs them, over a clamping bar.
class Model {
 public:
  void Text(const char* kind, const std::string& text) { log.push_back(std::string(kind) + " " + text); }
  void Repaint() { log.push_back("repaint"); }
  void Min(int32_t v) {
    bar_.SetMinimum(v);
    log.push_back("min " + std::to_string(v));
  }
  void Max(int32_t v) {
    bar_.SetMaximum(v);
    log.push_back("max " + std::to_string(v));
  }
  void Pos(int64_t v) {
    bar_.SetPosition(static_cast<int32_t>(v));
    log.push_back("pos " + std::to_string(bar_.Position()));
  }
  void Advance(int64_t n) { Pos(bar_.Position() + n); }
  int32_t Maximum() const { return bar_.Maximum(); }
  void Remove(const std::string& total) {
    log.push_back("remove");
    log.push_back("total " + total);
  }
  void End(const char* stepText) {
    Pos(bar_.Maximum());
    log.push_back("step " + std::string(stepText));
  }

  std::vector<std::string> log;

 private:
  ClampingBar bar_;
};

int64_t Kb(const std::string& bytes) { return (static_cast<int64_t>(bytes.size()) + 1023) / 1024; }

// The reads of a file of `size` bytes: whole blocks, the rest, then the read
// that finds the end; the first `upTo` bytes' blocks only, when given.
void Reads(Model& model, uint64_t size, uint64_t upTo = UINT64_MAX) {
  uint64_t read = 0;
  for (; read < size && read < upTo; read += std::min(kBlock, size - read))
    model.Advance(static_cast<int64_t>(std::min(kBlock, size - read)));
  if (read == size && upTo >= size) model.Advance(0);
}

// Each file's code length in bits under the code its files' counts give.
std::vector<uint64_t> CodeBits(const std::vector<StoredFile>& files, std::array<uint64_t, 256>* lengths = nullptr) {
  HuffmanState huffman;
  huffman.ResetTables();
  for (const StoredFile& file : files)
    for (unsigned char c : file.bytes) ++huffman.freqTable[c];
  huffman.FillList();
  huffman.BuildTree();
  huffman.AssignCodes();
  std::vector<uint64_t> bits;
  for (const StoredFile& file : files) {
    uint64_t sum = 0;
    for (unsigned char c : file.bytes) sum += huffman.codeTable[c].size();
    bits.push_back(sum);
  }
  if (lengths != nullptr)
    for (int v = 0; v < 256; ++v) (*lengths)[v] = huffman.codeTable[v].size();
  return bits;
}

// Where a compression stops: at file `file`, after its first `bytes` bytes.
struct Stop {
  size_t file;
  uint64_t bytes;
};

// A compression of `files` into "hasil.vkz", to the end or to `stop`.
std::vector<std::string> CompressionModel(const std::vector<StoredFile>& files, const Stop* stop = nullptr) {
  Model m;
  int64_t totalKb = 0;
  for (const StoredFile& file : files) totalKb += Kb(file.bytes);
  m.Text("step", kInitialisingStepText);
  m.Text("state", CompressingStateText("hasil.vkz"));
  m.Min(0);
  m.Pos(0);
  m.Max(static_cast<int32_t>(CompressionBarMaximum(totalKb)));
  m.Repaint();
  m.Advance(kStepAmount);
  m.Text("step", kCountingFilesStepText);
  m.Repaint();
  m.Advance(kStepAmount);
  for (const StoredFile& file : files) {
    Reads(m, file.bytes.size());
    m.Text("step", CountedFileStepText(file.name));
    m.Repaint();
  }
  for (const char* text : {kBuildingTreeStepText, kDerivingCodeStepText, kWritingHeaderStepText}) {
    m.Advance(kStepAmount);
    m.Text("step", text);
    m.Repaint();
  }
  int64_t leftKb = totalKb;
  for (size_t i = 0; i < files.size(); ++i) {
    if (stop != nullptr && stop->file == i && stop->bytes == 0) return m.log;  // not even opened
    m.Text("step", CodingFileStepText(files[i].name));
    m.Repaint();
    if (stop != nullptr && stop->file == i) {
      Reads(m, files[i].bytes.size(), stop->bytes);
      return m.log;
    }
    Reads(m, files[i].bytes.size());
    leftKb -= Kb(files[i].bytes);
    m.Remove(KilobyteText(static_cast<int32_t>(leftKb)));
  }
  m.Text("step", kCompressionDoneStepText);
  m.Repaint();
  m.End(kCompressionEndStepText);
  m.Text("state", kIdleStateText);
  m.log.push_back("enable");
  m.log.push_back("message");
  m.Min(0);
  m.Pos(0);
  return m.log;
}

// An extraction of the archive of `files`, listed as "hasil.vkz".
std::vector<std::string> ExtractionModel(const std::vector<StoredFile>& files, int64_t archiveSize) {
  Model m;
  m.Text("state", kExtractingStateText);
  m.Text("step", kInitialisingStepText);
  m.Repaint();
  m.Text("state", ExtractingArchiveStateText("hasil.vkz"));
  m.Repaint();
  m.Min(0);
  m.Pos(0);
  m.Max(static_cast<int32_t>(archiveSize + 1024));
  m.Text("step", kReadingHeaderStepText);
  m.Repaint();
  for (size_t i = 0; i < files.size(); ++i) {
    m.Advance(256);
    m.Advance(4);
  }
  m.Advance(1024);
  m.Text("step", kBuildingTreeStepText);
  m.Repaint();
  m.Advance(512);
  m.Advance(512);
  const std::vector<uint64_t> bits = CodeBits(files);
  const auto open = [&](size_t i) {
    m.Text("step", WritingFileStepText(files[i].name));
    m.Repaint();
  };
  // File 0 and the empty files after it open before the first read; each
  // later file when the file before it ends, in the block of its last bit.
  size_t next = 0;
  uint64_t end = 0;                              // code bits of the files opened so far
  const auto openThrough = [&](int64_t block) {  // -1: before the first read
    while (next < files.size() && (end == 0 || (block >= 0 && (end - 1) / 8 / kBlock <= uint64_t(block)))) {
      open(next);
      end += bits[next++];
    }
  };
  const int64_t payload = archiveSize - (4 + 260 * static_cast<int64_t>(files.size()) + 1024);
  openThrough(-1);
  // The payload is read to its end only when there is one to read.
  const bool anyBits = std::any_of(files.begin(), files.end(), [](const StoredFile& f) { return !f.bytes.empty(); });
  for (uint64_t block = 0; anyBits && block * kBlock < static_cast<uint64_t>(payload); ++block) {
    m.Advance(static_cast<int64_t>(std::min<uint64_t>(kBlock, payload - block * kBlock)));
    openThrough(static_cast<int64_t>(block));
  }
  while (next < files.size()) open(next++);  // only without a payload
  if (anyBits) m.Advance(0);
  m.Text("step", kExtractionDoneStepText);
  m.Repaint();
  m.Remove("0 KB");
  m.Pos(m.Maximum());
  m.Text("state", kIdleStateText);
  m.Text("step", kExtractionEndStepText);
  m.log.push_back("enable");
  m.log.push_back("message");
  m.Min(0);
  m.Pos(0);
  return m.log;
}

std::string Noise(size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7919 + seed * 31) % 251 ^ (i >> 9));
  return bytes;
}

std::string Text(size_t size) {
  static const std::string words = "kompresi huffman statis arsip berkas nirmampat ";
  std::string bytes;
  while (bytes.size() < size) bytes += words;
  bytes.resize(size);
  return bytes;
}

// Twelve files of every kind of length: empty ones between and at the ends,
// one byte, a block exactly, and files of many blocks, so that the payload
// spans parts of every worker.
std::vector<StoredFile> ManyFiles() {
  return {{"kosong-awal", ""},          {"satu", "x"},        {"teks", Text(700000)},
          {"acak", Noise(400000, 1)},   {"kosong-1", ""},     {"kosong-2", ""},
          {"blok", Noise(65536, 2)},    {"pendek", "abcabc"}, {"besar", Text(1200000)},
          {"acak-2", Noise(300001, 3)}, {"kecil", Text(10)},  {"kosong-akhir", ""}};
}

class DisplayModel : public RunFixture, public ::testing::WithParamInterface<int> {
 protected:
  DisplayModel() { workers = GetParam(); }
};

TEST_P(DisplayModel, CompressionShowsWhatTheOneThreadRunShows) {
  const std::vector<StoredFile> stored = ManyFiles();
  for (int64_t kept : {RunState::kDefaultCacheBytes, int64_t{0}}) {
    SCOPED_TRACE(kept);
    cacheBytes = kept;
    Compress(Put(stored), scratch / "hasil");
    EXPECT_EQ(log, CompressionModel(stored));
  }
}

TEST_P(DisplayModel, ExtractionShowsWhatTheOneThreadRunShows) {
  for (const std::vector<StoredFile>& stored :
       {ManyFiles(), std::vector<StoredFile>{{"a", ""}, {"b", ""}}, std::vector<StoredFile>{{"x", "xxx"}, {"e", ""}}}) {
    SCOPED_TRACE(stored.size());
    fs::remove_all(scratch / "out");
    fs::create_directory(scratch / "out");
    WriteFile(scratch / "hasil.vkz", ExpectedArchive(stored));
    Extract({scratch / "hasil.vkz"}, scratch / "out");
    EXPECT_EQ(log, ExtractionModel(stored, static_cast<int64_t>(fs::file_size(scratch / "hasil.vkz"))));
  }
}

// Each file's first code bit, as an observer that asks for them is told: the
// code lengths of every byte before it, whatever the pieces the decoder hands
// the bytes over in, large files and empty ones included.
TEST_P(DisplayModel, EachFileBeginsAtTheCodeBitsOfTheFilesBeforeIt) {
  struct BitsSeen : ExtractionObserver {
    bool WantsCodeBits() const override { return true; }
    void FileBegins(int32_t, uint64_t bit) override { bits.push_back(bit); }
    std::vector<uint64_t> bits;
  } seen;
  const std::vector<StoredFile> stored = ManyFiles();
  WriteFile(scratch / "hasil.vkz", ExpectedArchive(stored));
  fs::create_directory(scratch / "out");
  ExtractionRequest request;
  request.archivePath = scratch / "hasil.vkz";
  request.targetDir = scratch / "out";
  request.workers = workers;
  vkz::Extract(request, files, seen);
  std::vector<uint64_t> expected;
  uint64_t before = 0;
  for (const uint64_t bits : CodeBits(stored)) {
    expected.push_back(before);
    before += bits;
  }
  EXPECT_EQ(seen.bits, expected);
}

// A full disk stops the run where the first block of the payload goes out:
// while "acak" is coded, in the block of input holding the byte whose code
// completes that block. What was coded before has left the list.
TEST_P(DisplayModel, AFullDiskStopsTheDisplayWhereTheBlockWasWritten) {
  const std::vector<StoredFile> stored = {{"a", "abc"}, {"acak", Noise(300000, 4)}, {"c", Text(1000)}};
  std::array<uint64_t, 256> lengths{};
  CodeBits(stored, &lengths);
  // The byte of "acak" whose code completes the first block.
  uint64_t bit = 0, byte = 0;
  for (unsigned char c : stored[0].bytes) bit += lengths[c];
  for (; bit < 8 * kBlock; ++byte) bit += lengths[static_cast<unsigned char>(stored[1].bytes.at(byte))];
  files.writeLimit = 4 + 3 * 260 + 1024 + 100;
  EXPECT_EQ(ErrorOf([&] { Compress(Put(stored), scratch / "hasil"); }), kStreamWriteError);
  const Stop stop{1, byte};
  EXPECT_EQ(log, CompressionModel(stored, &stop));
  EXPECT_EQ(list->Count(), 2);
}

// A file gone before the second pass reopens it: the run stops as it opens
// it, after the files before it were coded.
TEST_P(DisplayModel, AFileGoneBeforeItIsCodedStopsTheDisplayBeforeIt) {
  const std::vector<StoredFile> stored = ManyFiles();
  cacheBytes = 0;
  const std::vector<std::string> paths = Put(stored);
  files.beforeOpen = [&](const std::string& path, int opening) {
    if (opening == 2 && path == paths[8]) fs::remove(path);
  };
  EXPECT_EQ(ErrorOf([&] { Compress(paths, scratch / "hasil"); }), CannotOpenText(paths[8], strerror(ENOENT)));
  const Stop stop{8, 0};
  EXPECT_EQ(log, CompressionModel(stored, &stop));
  EXPECT_EQ(list->Count(), 4);
}

INSTANTIATE_TEST_SUITE_P(Workers, DisplayModel, ::testing::Values(1, 4));

}  // namespace
}  // namespace vkz::test
