// The runs refuse what would write outside the chosen folder, destroy a file,
// hang, or report a damaged archive as a success.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "archive/error_texts.h"
#include "archive/format.h"
#include "core/errors.h"
#include "core/huffman.h"
#include "run_fixture.h"

namespace vkz::test {
namespace {

// Builds a 256-entry count table that is zero except for the given byte values.
std::array<int32_t, 256> Counts(std::initializer_list<std::pair<uint8_t, int32_t>> counts) {
  std::array<int32_t, 256> table{};
  for (const auto& [value, count] : counts) table[value] = count;
  return table;
}

class Corrections : public RunFixture {
 protected:
  std::string ExtractError(const std::string& archive) {
    // Extracts into the scratch "out" folder and returns the error text.
    return ErrorOf([&] { Extract({archive}, scratch / "out"); });
  }
  std::string CompressError(const std::vector<std::string>& paths, const std::string& chosen) {
    return ErrorOf([&] { Compress(paths, chosen); });
  }
};

TEST_F(Corrections, PathsLongerThan255AreUsedWhole) {
  std::string deep = scratch.path();
  for (int i = 0; i < 3; ++i) {
    deep += "/" + std::string(100, static_cast<char>('p' + i));
    fs::create_directory(deep);
  }
  const std::string name = std::string(200, 'n') + ".txt";
  WriteFile(deep + "/" + name, "isi file dalam folder yang dalam");
  // The full path must be longer than 255 bytes, more than a name block holds.
  ASSERT_GT((deep + "/" + name).size(), 255u);

  Compress({deep + "/" + name}, deep + "/arsip");
  ASSERT_TRUE(Exists(deep + "/arsip.vkz"));
  fs::create_directory(deep + "/keluar");
  Extract({deep + "/arsip.vkz"}, deep + "/keluar");
  EXPECT_EQ(ReadFile(deep + "/keluar/" + name), "isi file dalam folder yang dalam");
}

TEST_F(Corrections, UnsafeStoredNamesAreRefusedBeforeAnythingIsWritten) {
  // Empty, dot and dot-dot names, names with either separator, an absolute path, and a name with
  // an embedded NUL byte.
  const std::string names[] = {"", ".", "..", "a/b", "../naik", "/etc/passwd", "a\\b", std::string("a\0b", 3)};
  for (const std::string& name : names) {
    const std::string archive = scratch / "nama.vkz";
    // A good file first: it must not be written either.
    WriteFile(archive, RawArchive(1, {{"baik.txt", 1}, {name, 0}}, Counts({{'x', 1}}), std::string(1, '\0')));
    EXPECT_EQ(ExtractError(archive), UnsafeStoredNameText(archive)) << name;
    EXPECT_TRUE(OutNames().empty()) << name;
    // The archive that failed stays in the list.
    EXPECT_EQ(list->Count(), 1);
  }
  // The "../naik" name must not have escaped into the scratch folder.
  EXPECT_FALSE(Exists(scratch / "naik"));
}

TEST_F(Corrections, HeadersThatCannotBeTrueAreRefusedBeforeAllocating) {
  const std::string archive = scratch / "kepala.vkz";
  const std::string damaged = DamagedHeaderText(archive);
  const std::string payload(1, '\0');
  const struct {
    const char* what;
    std::string bytes;
    std::string error;
    // clang-format off
  } cases[] = {
      {"a billion files in a small archive", RawArchive(999999999, {{"a", 0}}, Counts({}), payload), damaged},
      {"last file index -1", RawArchive(-1, {{"a", 0}}, Counts({}), payload), damaged},
      {"last file index -7", RawArchive(-7, {}, Counts({}), payload), damaged},
      {"last file index 2^31 - 1", RawArchive(INT32_MAX, {{"a", 0}}, Counts({}), payload), kIntegerOverflow},
      {"negative size", RawArchive(0, {{"a", -1}}, Counts({}), payload), damaged},
      {"negative count", RawArchive(0, {{"a", 0}}, Counts({{'a', -1}, {'b', 1}}), payload), damaged},
      {"sizes above the counts", RawArchive(0, {{"a", 5}}, Counts({{'x', 3}}), payload), damaged},
      {"sizes below the counts", RawArchive(1, {{"a", 1}, {"b", 1}}, Counts({{'x', 3}}), payload), damaged},
      {"totals beyond 32 bits",
       RawArchive(1, {{"a", INT32_MAX}, {"b", INT32_MAX}}, Counts({{'x', INT32_MAX}, {'y', INT32_MAX}}), payload),
       damaged},
      {"no room for the counts", RawArchive(0, {{"a", 0}}, Counts({}), "").substr(0, 300), damaged},
      {"shorter than the last file index", std::string("\0\0", 2), kStreamReadError},
      {"empty file", "", kStreamReadError},
  };
  // clang-format on
  for (const auto& c : cases) {
    WriteFile(archive, c.bytes);
    EXPECT_EQ(ExtractError(archive), c.error) << c.what;
    EXPECT_TRUE(OutNames().empty()) << c.what;
  }
}

TEST_F(Corrections, TruncatedPayloadIsRefusedBeforeAnyFileIsWritten) {
  Compress(Put({{"teks.txt", "sebuah teks yang cukup panjang untuk beberapa byte kode huffman"}}), scratch / "t");
  const std::string whole = ReadFile(scratch / "t.vkz");
  // The last cut removes the whole payload and leaves only the 1288-byte header.
  for (size_t cut : {size_t{1}, size_t{10}, whole.size() - 4 - 260 - 1024}) {
    WriteFile(scratch / "t.vkz", whole.substr(0, whole.size() - cut));
    EXPECT_EQ(ExtractError(scratch / "t.vkz"), DamagedPayloadText(scratch / "t.vkz")) << cut;
    EXPECT_TRUE(OutNames().empty()) << cut;
  }
}

TEST_F(Corrections, DamagedArchiveLeavesNoneOfItsFilesAndEarlierArchivesStay) {
  // 'a' dominates, so its code is one bit; flipping the bits after the first
  // file into the other value turns the rest into longer codes, and the
  // second file runs short of bytes.
  const std::vector<StoredFile> stored = {{"f1", "abcd"}, {"f2", std::string(1000, 'a')}, {"f3", "a"}};
  // With three files the payload starts at 4 + 780 + 1024 = 1808.
  std::string archive = ExpectedArchive(stored);
  HuffmanState state;
  state.freqTable = {};
  state.freqTable['a'] = 1002;
  state.freqTable['b'] = state.freqTable['c'] = state.freqTable['d'] = 1;
  state.FillList();
  state.BuildTree();
  state.AssignCodes();
  ASSERT_EQ(state.codeTable['a'].size(), 1u);
  // Filling with the bit that is not 'a''s code makes every later code longer than the counts
  // allow.
  const char flipped = state.codeTable['a'] == "0" ? '\xff' : '\0';
  const size_t payloadStart = 4 + 3 * 260 + 1024;
  for (size_t i = payloadStart + 2; i < archive.size(); ++i) archive[i] = flipped;
  WriteFile(scratch / "rusak.vkz", archive);
  WriteFile(scratch / "baik.vkz", ExpectedArchive({{"g", "baik"}}));
  // A file already in the output folder under a name from the damaged archive must keep its
  // content.
  WriteFile(Out("f2"), "isi lama");

  EXPECT_EQ(ErrorOf([&] {
              Extract({scratch / "baik.vkz", scratch / "rusak.vkz"}, scratch / "out");
            }),
            DamagedPayloadText(scratch / "rusak.vkz"));
  // The earlier good archive's file stays, and the damaged archive leaves none of its own, not
  // even the first.
  EXPECT_EQ(OutNames(), (std::vector<std::string>{"f2", "g"}));
  EXPECT_EQ(ReadFile(Out("f2")), "isi lama");
  EXPECT_EQ(ReadFile(Out("g")), "baik");
  // The good archive has left the list; the damaged one remains.
  EXPECT_EQ(list->Count(), 1);
}

TEST_F(Corrections, FailedCompressionLeavesAnExistingArchiveAndNoTemporaryFile) {
  // The payload goes out in blocks of 65,536 bytes; the first block fails
  // while b is coded, after a was coded whole: a has left the list, b stays.
  std::string noise(200000, '\0');
  // Deterministic bytes that vary across many values, so b's coded payload is long.
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>(i * 7919 % 251);
  const std::vector<std::string> paths = Put({{"a", "abc"}, {"b", noise}});
  WriteFile(scratch / "lama.vkz", "arsip lama");
  const struct {
    const char* what;
    int64_t writeLimit;
    int entriesLeft;
  } cases[] = {
      {"disk full in the header", 100, 2},
      {"disk full in the payload", 4 + 2 * 260 + 1024 + 100, 1},
  };
  for (const auto& c : cases) {
    files = FaultyFileSystem();
    files.writeLimit = c.writeLimit;
    EXPECT_EQ(CompressError(paths, scratch / "lama"), kStreamWriteError) << c.what;
    EXPECT_EQ(ReadFile(scratch / "lama.vkz"), "arsip lama") << c.what;
    // Besides the in and out folders only the old archive remains, and no other file is left
    // behind.
    EXPECT_EQ(scratch.Names(), (std::vector<std::string>{"in", "lama.vkz", "out"})) << c.what;
    EXPECT_EQ(list->Count(), c.entriesLeft) << c.what;
  }
}

TEST_F(Corrections, ArchiveAppearsUnderItsNameOnlyWhenComplete) {
  const std::vector<std::string> paths = Put({{"a", "abc"}});
  cacheBytes = 0;  // both passes open the file
  std::vector<bool> seen;
  // Records, at every open, whether the new archive is already visible under its name.
  files.beforeOpen = [&](const std::string&, int) { seen.push_back(Exists(scratch / "baru.vkz")); };
  Compress(paths, scratch / "baru");
  // Two opens, one per pass, and neither saw the archive.
  EXPECT_EQ(seen, (std::vector<bool>{false, false}));
  EXPECT_TRUE(Exists(scratch / "baru.vkz"));
}

TEST_F(Corrections, FailedExtractionLeavesNoFileOfTheArchive) {
  Compress(Put({{"kecil", "abc"}, {"besar", std::string(300000, 'z') + "xy"}}), scratch / "d");
  files = FaultyFileSystem();
  // The limit is passed while the 300,002-byte "besar" is still being written.
  files.writeLimit = 3 + 65536;
  EXPECT_EQ(ExtractError(scratch / "d.vkz"), kStreamWriteError);
  // Even "kecil", written whole before the failure, is not left.
  EXPECT_TRUE(OutNames().empty());
}

TEST_F(Corrections, FileThatChangesLengthBetweenThePassesIsRefused) {
  const struct {
    const char* what;
    std::string change;
  } cases[] = {{"grows", "lebih"}, {"shrinks", ""}};
  for (const auto& c : cases) {
    // Run both with the cache and without it, so the change is caught whether the second pass
    // reads the file again or not.
    for (int64_t kept : {RunState::kDefaultCacheBytes, int64_t{0}}) {
      cacheBytes = kept;
      const std::vector<std::string> paths = Put({{"tetap", "abc"}, {"berubah", "12345"}});
      files = FaultyFileSystem();
      files.beforeSecondLook = [&](const std::string& path) {
        // The file grows to "12345" plus more, or shrinks from 5 bytes to 2.
        if (path == paths[1]) WriteFile(path, c.change.empty() ? "12" : "12345" + c.change);
      };
      EXPECT_EQ(CompressError(paths, scratch / "ubah"), FileChangedText(paths[1])) << c.what << ", " << kept;
      EXPECT_FALSE(Exists(scratch / "ubah.vkz")) << c.what;
      EXPECT_EQ(scratch.Names(), (std::vector<std::string>{"in", "out"})) << c.what;
    }
  }
}

TEST_F(Corrections, ArchiveNamedLikeAListedFileIsRefused) {
  const std::vector<std::string> paths = Put({{"a.txt", "abc"}, {"x.vkz", "bukan arsip"}});
  fs::create_symlink(paths[0], scratch / "link.vkz");
  // The name gets ".vkz" added, names a listed file directly, reaches it through "/./", or is a
  // link to another listed file.
  const std::string cases[] = {In("x"), In("x.vkz"), scratch / "in/./x.vkz", scratch / "link.vkz"};
  for (const std::string& chosen : cases) {
    // The error names the archive path after ".vkz" is added where it is missing.
    const std::string archivePath = HasExtension(chosen, "vkz") ? chosen : chosen + ".vkz";
    EXPECT_EQ(CompressError(paths, chosen), ArchiveIsListedText(archivePath)) << chosen;
    EXPECT_EQ(ReadFile(paths[0]), "abc");
    EXPECT_EQ(ReadFile(paths[1]), "bukan arsip");
    // A refused run leaves both entries listed.
    EXPECT_EQ(list->Count(), 2);
  }
}

TEST_F(Corrections, TotalOfAGigabyteOrMoreIsRefusedBeforeTheArchiveExists) {
  const std::vector<std::string> paths = Put({{"a", "abc"}});
  const struct {
    const char* sizeText;
    bool refused;
  } cases[] = {{"1048576 KB", true}, {"2147483647 KB", true}, {"1048575 KB", false}};
  for (const auto& c : cases) {
    std::vector<ListEntry> entries = EntriesFor(paths);
    entries[0].sizeText = c.sizeText;
    list = std::make_unique<RecordingList>(log, entries);
    list->UpdateTotalSize();
    RunState run(display, *list, files, clock);
    const std::string error = ErrorOf([&] { run.Encode(scratch / "batas", "."); });
    EXPECT_EQ(error, c.refused ? TotalTooLargeText() : "(no error)") << c.sizeText;
    EXPECT_EQ(Exists(scratch / "batas.vkz"), !c.refused) << c.sizeText;
    // Removed so the next case starts without the archive.
    fs::remove(scratch / "batas.vkz");
  }
  EXPECT_NE(TotalTooLargeText().find("1048576 KB"), std::string::npos);
}

TEST_F(Corrections, FilesTogetherAtAGigabyteAreRefusedWhateverTheListShows) {
  const std::string sparse = In("jarang");
  WriteFile(sparse, "");
  // The file's real size is one gigabyte while the list shows 1 KB; the real size must still cause
  // a refusal.
  fs::resize_file(sparse, int64_t{1} << 30);  // no disk space used
  std::vector<std::string> paths = Put({{"a", "abc"}});
  paths.push_back(sparse);
  std::vector<ListEntry> entries = EntriesFor(paths);
  entries[1].sizeText = "1 KB";
  list = std::make_unique<RecordingList>(log, entries);
  list->UpdateTotalSize();
  RunState run(display, *list, files, clock);
  EXPECT_EQ(ErrorOf([&] { run.Encode(scratch / "besar", "."); }), TotalTooLargeText());
  EXPECT_FALSE(Exists(scratch / "besar.vkz"));
}

TEST_F(Corrections, PathsThatAreNotRegularFilesAreRefusedUnopened) {
  const std::string fifo = scratch / "pipa";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string socketPath = scratch / "soket";
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The zeroed address and the size cut by one keep the path terminated.
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const std::vector<std::string> paths = Put({{"a", "abc"}});

  // An open FIFO without a writer would block the run for good.
  for (const std::string& special : {fifo, socketPath, std::string("/dev/null"), scratch / "in"}) {
    EXPECT_EQ(CompressError({paths[0], special}, scratch / "khusus"), NotRegularFileText(special)) << special;
    EXPECT_FALSE(Exists(scratch / "khusus.vkz")) << special;
    EXPECT_EQ(ExtractError(special), NotRegularFileText(special)) << special;
    EXPECT_TRUE(OutNames().empty());
  }
  close(sock);
}

TEST_F(Corrections, EmptyListMakesNoArchive) {
  EXPECT_EQ(CompressError({}, scratch / "kosong"), kNothingToCompress);
  EXPECT_FALSE(Exists(scratch / "kosong.vkz"));
}

TEST_F(Corrections, ListedFileDeletedBeforeTheRunStopsTheFirstPass) {
  const std::vector<std::string> paths = Put({{"a", "abc"}, {"hilang", "x"}});
  fs::remove(paths[1]);
  // The error carries the system's reason, and nothing is taken off the list.
  EXPECT_EQ(CompressError(paths, scratch / "h"), "Cannot open file \"" + paths[1] + "\". No such file or directory");
  EXPECT_EQ(list->Count(), 2);
  EXPECT_EQ(scratch.Names(), (std::vector<std::string>{"in", "out"}));
}

TEST_F(Corrections, ExtractionErrorsLeaveTheFailingAndLaterEntriesListed) {
  Compress(Put({{"a", "abc"}}), scratch / "baik");
  WriteFile(scratch / "buruk.vkz", "xx");
  list = std::make_unique<RecordingList>(
      log, EntriesFor({scratch / "baik.vkz", scratch / "buruk.vkz", scratch / "baik.vkz"}));
  RunState run(display, *list, files, clock);
  run.targetDir = scratch / "out";
  EXPECT_EQ(ErrorOf([&] { run.Decode(); }), kStreamReadError);
  // The first entry was extracted and removed; the failing entry and the one after it stay.
  EXPECT_EQ(list->Count(), 2);
  EXPECT_EQ(ReadFile(Out("a")), "abc");
}

}  // namespace
}  // namespace vkz::test
