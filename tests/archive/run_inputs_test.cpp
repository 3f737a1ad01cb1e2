// Inputs that are not what they say: content that outruns or falls short of
// the size, a backslash in a file's own name, a size near the largest.
#include <unistd.h>

#include <cstdint>

#include "archive/error_texts.h"
#include "archive/total_size.h"
#include "core/huffman.h"
#include "run_fixture.h"

namespace vkz::test {
namespace {

struct Raised {
  std::string text = "(no error)";
  ErrorKind kind = ErrorKind::Other;
  std::string path;
};

template <class Call>
Raised RaisedBy(Call call) {
  try {
    call();
  } catch (const VkzError& error) {
    return {error.what(), error.kind(), error.path()};
  }
  return {};
}

class OddInputs : public RunFixture {};

// A file kept from the first pass is not read again (an empty one always
// is kept), so these read every file twice.
TEST_F(OddInputs, ContentThatIsNotItsSizeIsRefusedAsChangedInEitherPass) {
  const std::string block(kBlockSize, 'b');
  const struct {
    const char* what;
    std::string bytes;   // of the file, as its size says
    std::string second;  // what its second reading gives, the size and times unchanged
  } cases[] = {
      {"one byte more", "12345", "123456"},
      {"one byte less", "12345", "1234"},
      {"a whole block, then one byte more", block, block + "b"},
      {"two whole blocks, then one byte less", block + block, block + block.substr(1)},
  };
  cacheBytes = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(scratch / "in");
    fs::create_directory(scratch / "in");
    const std::vector<std::string> paths = Put({{"tetap", "abc"}, {"berubah", c.bytes}});
    files = FaultyFileSystem();
    files.secondReading = [&](const std::string& path, std::string& bytes) {
      if (path == paths[1]) bytes = c.second;
    };
    const Raised raised = RaisedBy([&] { Compress(paths, scratch / "ubah"); });
    EXPECT_EQ(raised.text, FileChangedText(paths[1]));
    EXPECT_EQ(raised.kind, ErrorKind::Changed);
    EXPECT_EQ(raised.path, paths[1]);
    EXPECT_FALSE(Exists(scratch / "ubah.vkz"));
  }
}

// The files of /proc say they are empty and are not.
TEST_F(OddInputs, AFileOfProcIsRefusedAsChangedInTheFirstPass) {
  const std::string proc = "/proc/self/status";
  if (access(proc.c_str(), R_OK) != 0) GTEST_SKIP() << "no /proc here";
  Put({{"tetap", "abc"}});
  for (int64_t kept : {RunState::kDefaultCacheBytes, int64_t{0}}) {
    SCOPED_TRACE(kept > 0 ? "kept" : "read again");
    cacheBytes = kept;
    const Raised raised = RaisedBy([&] { Compress({In("tetap"), proc}, scratch / "proc"); });
    EXPECT_EQ(raised.text, FileChangedText(proc));
    EXPECT_EQ(raised.kind, ErrorKind::Changed);
    EXPECT_EQ(raised.path, proc);
    EXPECT_FALSE(Exists(scratch / "proc.vkz"));
  }
}

// Stored, "back\slash" would come back as "slash"; a backslash in a folder's
// name is no part of the stored name.
TEST_F(OddInputs, ABackslashInTheFilesOwnNameIsRefused) {
  const std::vector<std::string> paths = Put({{"a.txt", "a"}, {"back\\slash", "b"}});
  const Raised raised = RaisedBy([&] { Compress(paths, scratch / "miring"); });
  EXPECT_EQ(raised.text, UnstorableNameText(paths[1]));
  EXPECT_EQ(raised.kind, ErrorKind::Unstorable);
  EXPECT_EQ(raised.path, paths[1]);
  EXPECT_FALSE(Exists(scratch / "miring.vkz"));

  fs::create_directory(In("folder\\miring"));
  WriteFile(In("folder\\miring/isi"), "isi");
  Compress({In("folder\\miring/isi")}, scratch / "folder");
  EXPECT_EQ(ReadFile(scratch / "folder.vkz"), ExpectedArchive({{"isi", "isi"}}));
}

// A file system may report any size up to the largest: the run refuses
// the total as too large, whatever comes before.
TEST_F(OddInputs, ASizeNearTheLargestIsRefusedAsTooLargeATotal) {
  const struct {
    const char* what;
    int64_t before;  // the size reported for the first file, -1: its own
    int64_t last;
  } cases[] = {
      {"the largest", -1, INT64_MAX},
      {"the largest less 1023", -1, INT64_MAX - 1023},
      {"after 900 MB", 900 << 20, INT64_MAX},
      {"after the largest less 1024", INT64_MAX - 1024, INT64_MAX - 1024},
  };
  const std::vector<std::string> paths = Put({{"kecil", "abc"}, {"besar", "xyz"}});
  for (const auto& c : cases) {
    files.alterLook = [&](const std::string& path, FileInfo& info) {
      if (path == paths[1]) info.size = c.last;
      if (path == paths[0] && c.before >= 0) info.size = c.before;
    };
    EXPECT_EQ(ErrorOf([&] { Compress(paths, scratch / "besar"); }), TotalTooLargeText()) << c.what;
    EXPECT_FALSE(fs::exists(scratch / "besar.vkz")) << c.what;
  }
}

TEST(TotalSize, SizesNearTheLargestAreRoundedUpWithoutOverflow) {
  EXPECT_EQ(FileSizeText(INT64_MAX), "9007199254740992 KB");
  EXPECT_EQ(FileSizeText(INT64_MAX - 1023), "9007199254740991 KB");
  EXPECT_EQ(FileSizeText(int64_t{1} << 62), "4503599627370496 KB");
  // Too large for the total, as any size over 2,147,483,647 KB is.
  EXPECT_EQ(ErrorOf([] { TotalKilobytes({FileSizeText(INT64_MAX)}); }), InvalidIntegerText("9007199254740992"));
}

}  // namespace
}  // namespace vkz::test
