// Packing file sets that stress the boundaries between files, blocks and codes,
// checking the archive byte for byte against the reference coder's layout,
// then unpacking it again.
#include <algorithm>
#include <random>
#include <set>

#include "run_fixture.h"

namespace vkz::test {
namespace {

std::string Repeated(char c, size_t n) { return std::string(n, c); }

std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// Byte v occurs Fibonacci(v + 1) times: the deepest tree such counts allow.
std::string FibonacciBytes(int symbols) {
  std::string bytes;
  int64_t a = 1, b = 1;
  for (int v = 0; v < symbols; ++v) {
    bytes += std::string(static_cast<size_t>(a), static_cast<char>('A' + v));
    const int64_t next = a + b;
    a = b;
    b = next;
  }
  return bytes;
}

// Words of varied lengths: text that the coder's parts, and the decoder's,
// cut anywhere.
std::string Words(size_t n, unsigned seed) {
  const char* words[] = {"arsip",  "berkas", "pemampatan", "data", "huffman", "kode", "nirmampat", "folder", "Kompresi",
                         "Vorkel", "7",      "2024",       "-",    "ukuran",  "isi",  "bit",       "\n"};
  std::mt19937 random(seed);
  std::string text;
  while (text.size() < n) text += std::string(words[random() % 17]) + " ";
  text.resize(n);
  return text;
}

std::vector<StoredFile> ManySmallFiles() {
  std::vector<StoredFile> files;
  for (int i = 0; i < 300; ++i)
    files.push_back({std::string("f").append(std::to_string(i)).append(".txt"),
                     std::string(static_cast<size_t>(i % 17), static_cast<char>('a' + i % 5))});
  return files;
}

struct FileSet {
  const char* what;
  std::vector<StoredFile> files;
};

std::vector<FileSet> FileSets() {
  return {
      {"one empty file", {{"kosong.txt", ""}}},
      {"only empty files", {{"a", ""}, {"b", ""}, {"c", ""}}},
      {"empty files first, last and in a row",
       {{"e1", ""}, {"abc", "abcabcab"}, {"e2", ""}, {"e3", ""}, {"de", "deed"}, {"e4", ""}}},
      {"one byte value over several files", {{"x3", Repeated('x', 3)}, {"x0", ""}, {"x4", Repeated('x', 4)}}},
      {"one-bit codes after empty files", {{"aab", "aab"}, {"e1", ""}, {"e2", ""}, {"ab", "ab"}}},
      {"abracadabra", {{"abra", "abracadabra"}}},
      {"multiples of 65536",
       {{"r1", RandomBytes(65536, 1)}, {"one", "z"}, {"r2", RandomBytes(131072, 2)}, {"t", Repeated('q', 65536)}}},
      {"long codes", {{"fib", FibonacciBytes(24)}}},
      {"many small files", ManySmallFiles()},
      // More than two parts of input and of payload, files across their
      // boundaries, and a payload that ends inside a part.
      {"several parts",
       {{"awal", Words(300000, 3)},
        {"kosong", ""},
        {"tengah", Words(700000, 4)},
        {"x", "x"},
        {"acak", RandomBytes(250001, 5)},
        {"akhir", Words(90001, 6)}}},
      {"names with spaces and non-ASCII bytes",
       {{"nama dengan spasi.txt", "isi"},
        {"berkas \xc3\xbc \xe6\x97\xa5.bin", "\x00\x01\xff"},
        {"\xff\xfe mentah", "raw"}}},
  };
}

class RoundTrip : public RunFixture {};

// On one thread and on several, with the files kept between the passes or
// read again: the same archive, the same files, and the same calls of the
// display and the list, in the same order.
TEST_F(RoundTrip, ArchivesAreByteExactAndUnpackToTheSameFilesWhateverTheThreads) {
  const struct {
    int workers;
    int64_t kept;
  } runs[] = {{1, RunState::kDefaultCacheBytes}, {2, RunState::kDefaultCacheBytes}, {4, 0}, {1, 0}};
  for (const FileSet& set : FileSets()) {
    const std::string expected = ExpectedArchive(set.files);
    std::vector<std::string> firstLog;
    for (const auto& run : runs) {
      SCOPED_TRACE(std::string(set.what) + ", " + std::to_string(run.workers) + " workers" +
                   (run.kept > 0 ? "" : ", read again"));
      workers = run.workers;
      cacheBytes = run.kept;
      fs::remove_all(scratch / "in");
      fs::remove_all(scratch / "out");
      fs::create_directory(scratch / "in");
      fs::create_directory(scratch / "out");
      const std::string archive = scratch / "set.vkz";

      Compress(Put(set.files), archive);
      std::vector<std::string> runLog = log;
      EXPECT_EQ(list->Count(), 0);
      EXPECT_EQ(list->TotalSizeText(), "0 KB");
      ASSERT_EQ(ReadFile(archive), expected);

      Extract({archive}, scratch / "out");
      runLog.insert(runLog.end(), log.begin(), log.end());
      std::set<std::string> names;
      for (const StoredFile& file : set.files) {
        names.insert(file.name);
        ASSERT_TRUE(Exists(Out(file.name))) << file.name;
        EXPECT_EQ(ReadFile(Out(file.name)), file.bytes) << file.name;
      }
      // Nothing else, temporary files included, is left in the folder.
      EXPECT_EQ(OutNames(), std::vector<std::string>(names.begin(), names.end()));
      if (firstLog.empty()) firstLog = runLog;
      EXPECT_EQ(runLog, firstLog);
    }
  }
}

TEST_F(RoundTrip, ArchiveNameGetsTheExtensionUnlessItHasIt) {
  const std::vector<std::string> paths = Put({{"a.txt", "abb"}});
  const struct {
    const char* chosen;
    const char* made;
  } cases[] = {{"data.txt", "data.txt.vkz"}, {"DATA.VKZ", "DATA.VKZ"}, {"arsip.vkz", "arsip.vkz"}, {"vkz", "vkz.vkz"}};
  for (const auto& c : cases) {
    Compress(paths, scratch / c.chosen);
    EXPECT_TRUE(Exists(scratch / c.made)) << c.chosen;
    EXPECT_EQ(ReadFile(scratch / c.made), ExpectedArchive({{"a.txt", "abb"}})) << c.chosen;
  }
}

TEST_F(RoundTrip, SeveralArchivesUnpackInListOrderAndReplaceExistingFiles) {
  Compress(Put({{"same.txt", "first"}}), scratch / "1.vkz");
  Compress(Put({{"same.txt", "second one"}, {"other", "x"}}), scratch / "2.vkz");
  WriteFile(Out("same.txt"), "old contents");
  Extract({scratch / "1.vkz", scratch / "2.vkz"}, scratch / "out");
  EXPECT_EQ(ReadFile(Out("same.txt")), "second one");
  EXPECT_EQ(ReadFile(Out("other")), "x");
  EXPECT_EQ(list->Count(), 0);
  const std::vector<std::string> removals = {"remove", "total 2 KB", "remove", "total 0 KB"};
  std::vector<std::string> listEvents;
  for (const std::string& event : log)
    if (event == "remove" || event.rfind("total", 0) == 0) listEvents.push_back(event);
  EXPECT_EQ(listEvents, removals);
}

TEST_F(RoundTrip, ExtractedFileKeepsTheModeOfTheFileItReplaces) {
  Compress(Put({{"mode.txt", "abc"}}), scratch / "m.vkz");
  WriteFile(Out("mode.txt"), "old");
  fs::permissions(Out("mode.txt"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  Extract({scratch / "m.vkz"}, scratch / "out");
  EXPECT_EQ(ReadFile(Out("mode.txt")), "abc");
  EXPECT_EQ(fs::status(Out("mode.txt")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

}  // namespace
}  // namespace vkz::test
