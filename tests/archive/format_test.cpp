/*
 * Checks the byte layout of an archive: a 4-byte last-file index, then a 260-byte record per file
 * (a 256-byte name block and a 4-byte size), then 256 four-byte counts (1024 bytes) summed over
 * all files, then a single coded payload for all files together. BuildArchive assembles such an
 * archive in two passes. The first counts bytes and writes the records; then the tree and codes
 * are built from the summed counts. The second pass codes every file through one writer. The tests
 * compare sizes, payload bytes and header fields, decode a payload back, and check the helper
 * routines.
 */
#include "archive/format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/literal_payload.h"
#include "support/memory_streams.h"

namespace vkz::test {
namespace {

struct StoredFile {
  std::string name;
  std::string bytes;
};

// Lays out an archive in memory the way the compression run writes it, with
// the reference payload writer.
std::vector<uint8_t> BuildArchive(const std::vector<StoredFile>& files) {
  // The first 4 bytes are reserved here and filled at once with the file count minus one, so one
  // file stores 0.
  std::vector<uint8_t> archive(4);
  StoreInt32(archive.data(), static_cast<int32_t>(files.size()) - 1);
  HuffmanState state;
  state.ResetTables();
  ClampingBar bar;
  bar.SetMaximum(INT32_MAX);
  for (const StoredFile& file : files) {
    MemorySource source(reinterpret_cast<const uint8_t*>(file.bytes.data()), file.bytes.size());
    state.CountFrequencies(source, bar);
    const NameBlock block = MakeNameBlock(file.name);
    archive.insert(archive.end(), block.begin(), block.end());
    uint8_t size[4];
    StoreInt32(size, static_cast<int32_t>(file.bytes.size()));
    archive.insert(archive.end(), size, size + 4);
  }
  // The tree and codes come from the counts of every file together, so each file is coded with the
  // same table.
  state.FillList();
  state.BuildTree();
  state.AssignCodes();
  for (int32_t count : state.freqTable) {
    uint8_t field[4];
    StoreInt32(field, count);
    archive.insert(archive.end(), field, field + 4);
  }
  VectorSink payload;
  LiteralPayloadWriter writer(state.codeTable, payload);
  // One writer for all files lets a file's bits share a byte with the next file's bits; Finish
  // then pads and flushes the last partial byte.
  for (const StoredFile& file : files)
    writer.Encode(reinterpret_cast<const uint8_t*>(file.bytes.data()), file.bytes.size());
  writer.Finish();
  archive.insert(archive.end(), payload.bytes.begin(), payload.bytes.end());
  return archive;
}

// Skips the 4-byte index, 260 bytes per file and the 1024-byte count table; with one file the
// payload starts at 1288.
std::vector<uint8_t> PayloadOf(const std::vector<uint8_t>& archive, size_t files) {
  return {archive.begin() + 4 + 260 * files + 1024, archive.end()};
}

TEST(ArchiveLayout, ByteExactCases) {
  struct Case {
    const char* what;
    std::vector<StoredFile> files;
    size_t size;
    std::vector<uint8_t> payload;
  };
  // clang-format off
  const Case cases[] = {
      {"one empty file", {{"kosong.txt", ""}}, 1289, {0x00}},
      {"abb", {{"a.txt", "abb"}}, 1289, {0x60}},
      {"ab, equal counts", {{"a.txt", "ab"}}, 1289, {0x80}},
      {"eight a: a lone leaf, final byte holds no bit", {{"a.txt", "aaaaaaaa"}}, 1290, {0x00, 0x00}},
      {"abb then a: bits run across the file boundary", {{"1", "abb"}, {"2", "a"}}, 1549, {0x90}},
      {"abracadabra", {{"x", "abracadabra"}}, 1291, {0x5D, 0xAC, 0x5C}},
      {"empty file between two others", {{"1", "abb"}, {"2", ""}, {"3", "a"}}, 1809, {0x90}},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Expected sizes are 1288 plus the payload for one file, 1548 plus it for two and 1808 plus it
    // for three; even an empty file gets one payload byte, so 1289.
    const std::vector<uint8_t> archive = BuildArchive(c.files);
    EXPECT_EQ(archive.size(), c.size) << c.what;
    EXPECT_EQ(PayloadOf(archive, c.files.size()), c.payload) << c.what;
    EXPECT_EQ(LoadInt32(archive.data()), static_cast<int32_t>(c.files.size()) - 1) << c.what;
  }
}

TEST(ArchiveLayout, HeaderOfOneEmptyFile) {
  const std::vector<uint8_t> archive = BuildArchive({{"kosong.txt", ""}});
  // The name block starts with the name's length, 10, followed by the name's bytes.
  EXPECT_EQ(archive[4], 10);
  EXPECT_EQ(std::string(archive.begin() + 5, archive.begin() + 15), "kosong.txt");
  EXPECT_EQ(LoadInt32(archive.data() + 4 + 256), 0);
  // Bytes 264 to 1287 are the whole count table, all zero because the only file is empty.
  for (size_t i = 264; i < 264 + 1024; ++i) ASSERT_EQ(archive[i], 0) << i;
}

TEST(ArchiveLayout, CountTableHoldsTheCountsOfAllFilesTogether) {
  const std::vector<uint8_t> archive = BuildArchive({{"1", "abb"}, {"2", "a"}});
  // The count table is indexed by byte value, 4 bytes per entry; 'a' appears once in each file and
  // is counted 2 in total.
  EXPECT_EQ(LoadInt32(archive.data() + 4 + 520 + 4 * 'a'), 2);
  EXPECT_EQ(LoadInt32(archive.data() + 4 + 520 + 4 * 'b'), 2);
  // With a second argument of 4 it gives the same 1549 bytes that BuildArchive produces for these
  // two files.
  EXPECT_EQ(ArchiveSize(2, 4), 1549);
}

TEST(ArchiveLayout, LiteralDecoderRestoresTheStream) {
  HuffmanState state;
  state.ResetTables();
  // These are the counts of "abracadabra", so the tree matches the one that produced the three
  // payload bytes below.
  state.freqTable['a'] = 5;
  state.freqTable['b'] = 2;
  state.freqTable['r'] = 2;
  state.freqTable['c'] = 1;
  state.freqTable['d'] = 1;
  state.FillList();
  state.BuildTree();
  const std::vector<uint8_t> payload = {0x5D, 0xAC, 0x5C};
  MemorySource source(payload);
  VectorSink out;
  EXPECT_EQ(DecodePayloadLiteral(state.Root(), source, 11, out), 11u);
  EXPECT_EQ(std::string(out.bytes.begin(), out.bytes.end()), "abracadabra");
  // Asking for more than the payload holds yields what is there and no more.
  MemorySource again(payload);
  VectorSink partial;
  // A fresh source is needed because the first decode has consumed the payload.
  EXPECT_LT(DecodePayloadLiteral(state.Root(), again, 100, partial), 100u);
}

TEST(FormatRoutines, HasExtension) {
  const std::pair<const char*, bool> cases[] = {
      {"D:\\Data\\Arsip.VKZ", true}, {".vkz", true},      {"/home/x/arsip.vkz", true},
      {"arsip.vkz.bak", false},      {"arsipvkz", false}, {"vkz", false},
  };
  // The match ignores case, needs a dot before the extension and must be at the very end of the
  // name.
  for (const auto& [name, expected] : cases) EXPECT_EQ(HasExtension(name, "vkz"), expected) << name;
}

// Both '\\' and '/' count as separators, and a path ending in one gives an empty name.
TEST(FormatRoutines, BareFileNameTakesTheTextAfterTheLastSeparator) {
  // clang-format off
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\Dokumen\\laporan.doc", "laporan.doc"},
      {"C:\\laporan", "laporan"},
      {"C:\\Dokumen\\", ""},
      {"/home/ani/laporan.doc", "laporan.doc"},
      {"/home/ani\\x/mixed\\name.txt", "name.txt"},
      {"/home/ani/", ""},
  };
  // clang-format on
  for (const auto& [path, name] : cases) EXPECT_EQ(BareFileName(path), name) << path;
}

TEST(FormatRoutines, PowerInt64) {
  for (int e = 0; e <= 7; ++e) EXPECT_EQ(PowerInt64(2, e), int64_t{1} << e);
  EXPECT_EQ(PowerInt64(3, 5), 243);
  // A negative exponent gives 0 rather than a fraction.
  EXPECT_EQ(PowerInt64(2, -1), 0);
  EXPECT_EQ(PowerInt64(2, 62), int64_t{1} << 62);
  // 2^63 does not fit in int64_t, so it raises VkzError instead of overflowing.
  EXPECT_THROW(PowerInt64(2, 63), VkzError);
}

TEST(FormatRoutines, NameBlocksKeepAtMost255Bytes) {
  const std::string longName(300, 'n');
  const NameBlock block = MakeNameBlock(longName);
  // The length byte holds at most 255, and the name is cut to that length.
  EXPECT_EQ(block[0], 255);
  EXPECT_EQ(NameFromBlock(block), std::string(255, 'n'));
}

}  // namespace
}  // namespace vkz::test
