// An archive is exactly what its header says: its payload is as long as the
// counts and the code make it, its names are distinct, and what is short, long
// or doubled is refused as damaged before any of its files is written.
#include <optional>

#include "archive/archive_header.h"
#include "archive/error_texts.h"
#include "archive/format.h"
#include "run_fixture.h"
#include "support/memory_streams.h"

namespace vkz::test {
namespace {

// The error the call raises, whole, or nullopt.
template <class Call>
std::optional<VkzError> ErrorIn(Call call) {
  try {
    call();
  } catch (const VkzError& error) {
    return error;
  }
  return std::nullopt;
}

class ExactArchives : public RunFixture {
 protected:
  // Extracts `bytes`, written as `name`, into a fresh "out".
  std::optional<VkzError> ExtractBytes(const std::string& name, const std::string& bytes) {
    fs::remove_all(scratch / "out");
    fs::create_directory(scratch / "out");
    WriteFile(scratch / name, bytes);
    return ErrorIn([&] { Extract({scratch / name}, scratch / "out"); });
  }

  void ExpectDamaged(const std::optional<VkzError>& error, const std::string& path, const std::string& text) {
    ASSERT_TRUE(error.has_value()) << "accepted";
    EXPECT_EQ(error->what(), text);
    EXPECT_EQ(error->kind(), ErrorKind::Damaged);
    EXPECT_EQ(error->path(), path);
    EXPECT_TRUE(OutNames().empty());
  }
};

// The writer's payload is floor(B / 8) + 1 bytes for B code bits, also for
// the tree of no leaf (every file empty) and the lone leaf (one bit a byte).
TEST_F(ExactArchives, PayloadLengthIsExactForEveryShapeOfTree) {
  const struct {
    const char* what;
    std::vector<StoredFile> files;
    int64_t bits;  // B, by hand: the cost of any optimal code
  } cases[] = {
      {"no tree", {{"a", ""}, {"b", ""}}, 0},
      {"lone leaf, B = 16", {{"x", std::string(16, 'x')}}, 16},
      {"lone leaf, B = 13", {{"x", std::string(13, 'x')}, {"kosong", ""}}, 13},
      {"two leaves, B = 8", {{"ab", "abababab"}}, 8},
      {"five leaves, B = 23", {{"abra", "abracadabra"}}, 23},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(scratch / "in");
    fs::create_directory(scratch / "in");
    Compress(Put(c.files), scratch / "w");
    const std::string archive = ReadFile(scratch / "w.vkz");
    const int64_t fileCount = static_cast<int64_t>(c.files.size());
    ASSERT_EQ(static_cast<int64_t>(archive.size()), ArchiveSize(fileCount, c.bits));
    FreqTable counts{};
    for (const StoredFile& file : c.files)
      for (char byte : file.bytes) ++counts[static_cast<uint8_t>(byte)];
    const PayloadLength length = PayloadLengthOf(counts);
    EXPECT_EQ(length.shortest, (c.bits + 7) / 8);
    EXPECT_EQ(length.written, c.bits / 8 + 1);

    EXPECT_FALSE(ExtractBytes("utuh.vkz", archive).has_value());
    for (const StoredFile& file : c.files) EXPECT_EQ(ReadFile(Out(file.name)), file.bytes) << file.name;

    const std::string shorter = archive.substr(0, archive.size() - 1);
    if (c.bits % 8 == 0) {
      EXPECT_FALSE(ExtractBytes("pendek.vkz", shorter).has_value()) << "the final byte holds no bit";
      for (const StoredFile& file : c.files) EXPECT_EQ(ReadFile(Out(file.name)), file.bytes) << file.name;
    } else {
      ExpectDamaged(ExtractBytes("pendek.vkz", shorter), scratch / "pendek.vkz",
                    DamagedPayloadText(scratch / "pendek.vkz"));
    }
    const std::string longer = scratch / "panjang.vkz";
    ExpectDamaged(ExtractBytes("panjang.vkz", archive + '\0'), longer, BytesAfterPayloadText(longer));
    ExpectDamaged(ExtractBytes("panjang.vkz", shorter + archive), longer, BytesAfterPayloadText(longer));
  }
}

TEST_F(ExactArchives, NamesStoredTwiceAreRefusedByteForByte) {
  FreqTable counts{};
  counts['x'] = 3;
  const std::string payload(1, '\0');  // a lone leaf, 3 bits
  const struct {
    const char* what;
    std::vector<std::pair<std::string, int32_t>> entries;
    bool distinct;
  } cases[] = {
      {"the same name first and last", {{"a", 1}, {"b", 1}, {"a", 1}}, false},
      {"the same name in a row", {{"b", 1}, {"a\xff", 1}, {"a\xff", 1}}, false},
      {"a name and its prefix", {{"ab", 1}, {"a", 1}, {"abc", 1}}, true},
      {"names that differ in case only", {{"a", 1}, {"A", 1}, {"\xe9", 1}}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = scratch / "nama.vkz";
    const std::optional<VkzError> error = ExtractBytes("nama.vkz", RawArchive(2, c.entries, counts, payload));
    if (c.distinct) {
      EXPECT_FALSE(error.has_value()) << error->what();
      for (const auto& [name, size] : c.entries) EXPECT_EQ(ReadFile(Out(name)), "x") << name;
    } else {
      ExpectDamaged(error, path, DuplicateStoredNameText(path));
    }
  }
}

// The window keeps its text for an archive that ends inside its header; the
// kind and path tell the command-line tool which archive is damaged.
TEST_F(ExactArchives, AnArchiveEndingInItsHeaderIsDamagedAndNamed) {
  const std::string whole = ExpectedArchive({{"a", "abc"}, {"b", "d"}});
  for (size_t length : {size_t{0}, size_t{3}, size_t{4 + 260 + 10}, size_t{4 + 2 * 260 + 1000}}) {
    SCOPED_TRACE(length);
    const std::string path = scratch / "potong.vkz";
    WriteFile(path, whole.substr(0, length));
    // Read as a stream does, without the size that refuses most of these
    // before reading, so that each ends inside the header.
    MemorySource in(reinterpret_cast<const uint8_t*>(whole.data()), length);
    ClampingBar bar;
    ExpectDamaged(ErrorIn([&] { ReadArchiveHeader(in, std::nullopt, path, bar); }), path, kStreamReadError);
  }
  for (size_t length : {size_t{0}, size_t{3}}) {
    const std::string path = scratch / "potong.vkz";
    ExpectDamaged(ExtractBytes("potong.vkz", whole.substr(0, length)), path, kStreamReadError);
  }
}

}  // namespace
}  // namespace vkz::test
