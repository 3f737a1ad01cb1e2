// Damage is never reported as a success: a damaged archive is refused with
// none of its files written, the test command finds exactly what extraction
// finds, and a file that changes between the two passes of a compression
// never yields an archive.
#include <fcntl.h>
#include <sys/stat.h>

#include <functional>

#include "archive/discarding_file_system.h"
#include "archive/error_texts.h"
#include "core/huffman.h"
#include "run_fixture.h"

namespace vkz::test {
namespace {

constexpr size_t kHeaderEntry = 260;
constexpr size_t kCounts = 1024;

size_t CountTableStart(size_t fileCount) { return 4 + kHeaderEntry * fileCount; }
size_t PayloadStart(size_t fileCount) { return CountTableStart(fileCount) + kCounts; }

struct Code {
  FreqTable counts{};
  int64_t bits = 0;  // B, the code bits of all files
};

Code CodeOf(const std::vector<StoredFile>& files) {
  HuffmanState state;
  for (const StoredFile& file : files)
    for (char c : file.bytes) ++state.freqTable[static_cast<uint8_t>(c)];
  state.FillList();
  state.BuildTree();
  state.AssignCodes();
  Code code{state.freqTable, 0};
  for (int v = 0; v < 256; ++v) code.bits += int64_t{code.counts[v]} * static_cast<int64_t>(state.codeTable[v].size());
  return code;
}

void FlipBit(std::string& archive, size_t fileCount, int64_t bit) {
  archive[PayloadStart(fileCount) + static_cast<size_t>(bit / 8)] ^= static_cast<char>(0x80 >> (bit % 8));
}

// Words of varied lengths, so that the code has many lengths and its payload
// is long enough for two of the decoder's parts; its last byte holds padding.
std::vector<StoredFile> RichFiles() {
  const char* words[] = {"arsip",    "berkas", "pemampatan", "data", "huffman", "kode",   "nirmampat", "folder",
                         "Kompresi", "Vorkel", "7",          "2024", "-",       "ukuran", "isi",       "bit"};
  std::string text;
  uint32_t state = 12345;
  while (text.size() < 500000) {
    state = state * 1103515245 + 12345;
    text += words[(state >> 16) % 16];
    text += (state >> 8) % 7 == 0 ? ".\n" : " ";
  }
  std::vector<StoredFile> files = {{"laporan.txt", text}, {"catatan.txt", "catatan pendek, tanpa arti."}};
  while (CodeOf(files).bits % 8 == 0) files[1].bytes += 'x';
  return files;
}

enum class Outcome { Whole, RunsShort, CountsDiffer, Damaged };

class DamagedArchives : public RunFixture {
 protected:
  // Unpacks `archive` over a folder that already holds a file of the first
  // stored name, then tests it as `vkz t` does; returns both errors.
  std::pair<std::string, std::string> ExtractAndTest(const std::string& archive) {
    WriteFile(Out(firstName), "isi lama");
    const std::string extracted = ErrorOf([&] { Extract({archive}, scratch / "out"); });
    DiscardingFileSystem discarding(files);
    VectorProcessingList testList(EntriesFor({archive}));
    RunState run(display, testList, discarding, clock);
    run.workerCount = workers;
    const std::string tested = ErrorOf([&] { run.Decode(); });
    return {extracted, tested};
  }

  std::string firstName;
};

TEST_F(DamagedArchives, AreRefusedWithNoneOfTheirFilesAndTestedAlike) {
  const std::vector<StoredFile> rich = RichFiles();
  const int64_t richBits = CodeOf(rich).bits;
  const std::vector<StoredFile> twoSymbols = {{"dua", "abababab"}};  // 1 bit each, 8 bits in all
  const std::vector<StoredFile> oneLeaf = {{"satu", "aaaaaaaa"}};
  const std::vector<StoredFile> oneLeafNine = {{"sembilan", "aaaaaaaaa"}};
  const FreqTable richCounts = CodeOf(rich).counts;
  ASSERT_NE(richCounts[' '] & 0xff, richCounts['a'] & 0xff);

  const struct {
    const char* what;
    const std::vector<StoredFile>& files;
    std::function<void(std::string&)> damage;
    Outcome outcome;
  } cases[] = {
      {"first payload bit flipped", rich, [&](std::string& a) { FlipBit(a, 2, 0); }, Outcome::Damaged},
      {"a bit in the middle flipped", rich, [&](std::string& a) { FlipBit(a, 2, richBits / 2 + 3); }, Outcome::Damaged},
      {"last code bit flipped", rich, [&](std::string& a) { FlipBit(a, 2, richBits - 1); }, Outcome::Damaged},
      {"a padding bit flipped", rich, [&](std::string& a) { FlipBit(a, 2, richBits); }, Outcome::Whole},
      {"low bytes of two counts swapped", rich,
       [&](std::string& a) { std::swap(a[CountTableStart(2) + 4 * ' '], a[CountTableStart(2) + 4 * 'a']); },
       Outcome::Damaged},
      {"final byte missing, B not a multiple of 8", rich, [](std::string& a) { a.pop_back(); }, Outcome::RunsShort},
      {"one-bit codes, first bit flipped", twoSymbols, [](std::string& a) { FlipBit(a, 1, 0); }, Outcome::CountsDiffer},
      {"a bit of the byte after the last code bit flipped", twoSymbols, [](std::string& a) { FlipBit(a, 1, 8); },
       Outcome::Whole},
      {"final byte missing, B a multiple of 8", twoSymbols, [](std::string& a) { a.pop_back(); }, Outcome::Whole},
      {"two final bytes missing, B a multiple of 8", twoSymbols, [](std::string& a) { a.resize(a.size() - 2); },
       Outcome::RunsShort},
      {"lone leaf, final byte missing, B = 8", oneLeaf, [](std::string& a) { a.pop_back(); }, Outcome::Whole},
      {"lone leaf, final byte missing, B = 9", oneLeafNine, [](std::string& a) { a.pop_back(); }, Outcome::RunsShort},
  };
  for (const auto& c : cases) {
    std::string onOneThread;
    for (int threads : {1, 2, 4}) {
      SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(threads) + " workers");
      workers = threads;
      fs::remove_all(scratch / "out");
      fs::create_directory(scratch / "out");
      firstName = c.files[0].name;
      const std::string archive = scratch / "arsip.vkz";
      std::string bytes = ExpectedArchive(c.files);
      c.damage(bytes);
      WriteFile(archive, bytes);

      const auto [extracted, tested] = ExtractAndTest(archive);
      EXPECT_EQ(tested, extracted);
      if (threads == 1) onOneThread = extracted;
      EXPECT_EQ(extracted, onOneThread);
      switch (c.outcome) {
        case Outcome::Whole:
          EXPECT_EQ(extracted, "(no error)");
          for (const StoredFile& file : c.files) EXPECT_EQ(ReadFile(Out(file.name)), file.bytes) << file.name;
          continue;
        case Outcome::RunsShort: EXPECT_EQ(extracted, DamagedPayloadText(archive)); break;
        case Outcome::CountsDiffer: EXPECT_EQ(extracted, DamagedContentText(archive)); break;
        case Outcome::Damaged:
          EXPECT_TRUE(extracted == DamagedPayloadText(archive) || extracted == DamagedContentText(archive))
              << extracted;
          break;
      }
      EXPECT_EQ(OutNames(), std::vector<std::string>{firstName});
      EXPECT_EQ(ReadFile(Out(firstName)), "isi lama");
      EXPECT_EQ(list->Count(), 1);
    }
  }
}

class ChangingInputs : public RunFixture {};

// The injected file system changes the second file just before the second
// pass looks at it again, so the change always falls between the passes;
// the second pass either codes the file from what the first kept or reads
// it again.
TEST_F(ChangingInputs, AFileChangedBetweenThePassesRefusesTheRun) {
  const struct {
    const char* what;
    std::string now;
    bool newModificationTime;
    // clang-format off
  } cases[] = {
      {"grows", "1223345", false},
      {"shrinks", "12", false},
      // Today's fault: '9' never occurred in the first pass, so its code is
      // empty and it would be coded as nothing, giving a wrong archive.
      {"same length, a byte value the first pass never saw", "12945", false},
      {"same length and values, other counts", "12245", false},
      {"same bytes in another order, a new modification time", "54321", true},
  };
  // clang-format on
  for (const auto& c : cases) {
    for (int64_t kept : {RunState::kDefaultCacheBytes, int64_t{0}}) {
      SCOPED_TRACE(std::string(c.what) + (kept > 0 ? ", kept" : ", read again"));
      cacheBytes = kept;
      fs::remove_all(scratch / "in");
      fs::create_directory(scratch / "in");
      const std::vector<std::string> paths = Put({{"tetap", "abc12"}, {"berubah", "12345"}, {"akhir", "z"}});
      WriteFile(scratch / "ubah.vkz", "arsip lama");
      files = FaultyFileSystem();
      files.beforeSecondLook = [&](const std::string& path) {
        if (path != paths[1]) return;
        WriteFile(path, c.now);
        if (c.newModificationTime) {
          const timespec times[2] = {{0, UTIME_OMIT}, {978307200, 0}};
          ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        }
      };
      EXPECT_EQ(ErrorOf([&] { Compress(paths, scratch / "ubah"); }), FileChangedText(paths[1]));
      EXPECT_EQ(ReadFile(scratch / "ubah.vkz"), "arsip lama");
      EXPECT_EQ(scratch.Names(), (std::vector<std::string>{"in", "out", "ubah.vkz"}));
    }
  }
}

// Touched while the first pass reads it: the bytes counted are whole, but
// only the second pass's look, compared with what the first saw at its
// opening, shows the change.
TEST_F(ChangingInputs, AFileChangedWhileTheFirstPassReadsItRefusesTheRun) {
  for (int64_t kept : {RunState::kDefaultCacheBytes, int64_t{0}}) {
    for (int threads : {1, 2}) {
      SCOPED_TRACE(std::string(kept > 0 ? "kept, " : "read again, ") + std::to_string(threads) + " workers");
      cacheBytes = kept;
      workers = threads;
      fs::remove_all(scratch / "in");
      fs::create_directory(scratch / "in");
      const std::vector<std::string> paths = Put({{"tetap", "abc12"}, {"berubah", "12345"}, {"akhir", "z"}});
      files = FaultyFileSystem();
      files.duringFirstReading = [&](const std::string& path) {
        const timespec times[2] = {{0, UTIME_OMIT}, {978307200, 0}};
        if (path != paths[1]) return;
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
      };
      EXPECT_EQ(ErrorOf([&] { Compress(paths, scratch / "sentuh"); }), FileChangedText(paths[1]));
      EXPECT_FALSE(Exists(scratch / "sentuh.vkz"));
    }
  }
}

// Bytes that change while size and times stay (as a write through a mapping
// may leave them) are found by their counts when the second pass reads the
// file again.
TEST_F(ChangingInputs, ContentsChangedUnseenAreRefusedByTheirCounts) {
  const struct {
    const char* what;
    std::string now;
  } cases[] = {
      {"a byte value the first pass never saw", "12945"},
      {"other counts", "12245"},
  };
  cacheBytes = 0;
  for (const auto& c : cases) {
    for (int threads : {1, 2, 4}) {
      SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(threads) + " workers");
      workers = threads;
      const std::vector<std::string> paths = Put({{"tetap", std::string(600000, 'a') + "12"}, {"berubah", "12345"}});
      files = FaultyFileSystem();
      files.secondReading = [&](const std::string& path, std::string& bytes) {
        if (path == paths[1]) bytes = c.now;
      };
      EXPECT_EQ(ErrorOf([&] { Compress(paths, scratch / "diam"); }), FileChangedText(paths[1]));
      EXPECT_FALSE(Exists(scratch / "diam.vkz"));
    }
  }
}

class PackingNames : public RunFixture {};

TEST_F(PackingNames, NamesTheReaderWouldRefuseOrKeepOnceAreRefusedBeforeAnything) {
  fs::create_directory(In("d1"));
  fs::create_directory(In("d2"));
  const struct {
    const char* what;
    std::vector<std::string> names;  // files in "in"
    std::function<std::string(const std::vector<std::string>&)> error;
    // clang-format off
  } cases[] = {
      {"a name ending in a backslash stores as empty", {"a.txt", "akhir\\"},
       [](const std::vector<std::string>& p) { return UnstorableNameText(p[1]); }},
      {"a name after a backslash that is \"..\"", {"x\\.."},
       [](const std::vector<std::string>& p) { return UnstorableNameText(p[0]); }},
      {"a name after a backslash that is \".\"", {"x\\."},
       [](const std::vector<std::string>& p) { return UnstorableNameText(p[0]); }},
      {"one name in two folders", {"d1/report.txt", "a.txt", "d2/report.txt"},
       [](const std::vector<std::string>& p) { return SameStoredNameText(p[0], p[2]); }},
      {"a backslash in the name before a file of the name after it", {"x\\report.txt", "d1/report.txt"},
       [](const std::vector<std::string>& p) { return UnstorableNameText(p[0]); }},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> paths;
    for (const std::string& name : c.names) {
      paths.push_back(In(name));
      WriteFile(paths.back(), "isi");
    }
    EXPECT_EQ(ErrorOf([&] { Compress(paths, scratch / "nama"); }), c.error(paths));
    EXPECT_FALSE(Exists(scratch / "nama.vkz"));
    EXPECT_EQ(list->Count(), static_cast<int>(paths.size()));
    // Refused before the run showed anything.
    EXPECT_TRUE(log.empty()) << log.front();
  }
}

}  // namespace
}  // namespace vkz::test
