// The header reader on headers of many entries: it reads them in blocks and
// keeps the names packed, so block and store boundaries are where it can
// lose or shift a name.
#include "archive/archive_header.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/error_texts.h"
#include "archive/format.h"
#include "archive/stored_names.h"
#include "core/errors.h"
#include "support/memory_streams.h"

namespace vkz::test {
namespace {

// Length `length`, every byte value in turn from `seed` but '/', '\\' and NUL:
// mostly not UTF-8.
std::string NameOf(size_t length, size_t seed) {
  std::string name;
  for (size_t i = 0; i < length; ++i) {
    uint8_t byte = static_cast<uint8_t>(seed * 31 + i * 7 + 128);
    if (byte == '/' || byte == '\\' || byte == 0) byte = 0xFF;
    name.push_back(static_cast<char>(byte));
  }
  return name;
}

struct BuiltHeader {
  std::vector<std::string> names;
  std::vector<int32_t> sizes;
  std::vector<uint8_t> bytes;  // the header and one payload byte after it
};

// Every name length 1..255 in turn (an empty name is refused), filler that
// is not zero, and the counts of one byte value adding up to the sizes.
BuiltHeader BuildHeader(int32_t fileCount) {
  BuiltHeader header;
  header.bytes.resize(4 + kHeaderEntrySize * fileCount + kCountTableSize);
  StoreInt32(header.bytes.data(), fileCount - 1);
  int32_t total = 0;
  for (int32_t i = 0; i < fileCount; ++i) {
    header.names.push_back(NameOf(i % 255 + 1, i));
    header.sizes.push_back(i % 3);
    total += i % 3;
    uint8_t* entry = header.bytes.data() + 4 + kHeaderEntrySize * i;
    const NameBlock block = MakeNameBlock(header.names.back());
    std::copy(block.begin(), block.end(), entry);
    for (size_t f = 1 + header.names.back().size(); f < kNameBlockSize; ++f) entry[f] = 'x';
    StoreInt32(entry + kNameBlockSize, header.sizes.back());
  }
  StoreInt32(header.bytes.data() + 4 + kHeaderEntrySize * fileCount + 4 * 'a', total);
  header.bytes.push_back(0x5A);
  return header;
}

TEST(StoredNames, KeepsNamesOfEveryLengthAcrossItsBlocks) {
  StoredNames store;
  std::vector<std::string> names;
  // 20 rounds of lengths 0..255 fill several of the store's blocks.
  for (size_t i = 0; i < 20 * 256; ++i) {
    std::string name = NameOf(i % 256, i);
    if (i % 256 == 100) name[50] = '\0';  // the store keeps any byte
    store.Add(name);
    names.push_back(name);
  }
  store.Add(std::string(300, 'y'));
  ASSERT_EQ(store.size(), names.size() + 1);
  for (size_t i = 0; i < names.size(); ++i) ASSERT_EQ(store[i], names[i]) << "name " << i;
  EXPECT_EQ(store.at(names.size()), std::string(255, 'y'));
  EXPECT_THROW(store.at(names.size() + 1), std::out_of_range);
}

TEST(ArchiveHeader, ReadsManyEntriesExactlyAndStopsAtThePayload) {
  const int32_t fileCount = 10000;  // many read blocks, several name blocks
  const BuiltHeader built = BuildHeader(fileCount);
  // Short reads are legal for a source: a block may come in pieces.
  ChoppedSource in(built.bytes, {65536, 1000, 7});
  ClampingBar bar;
  bar.SetMaximum(INT32_MAX);

  const ArchiveHeader header = ReadArchiveHeader(in, static_cast<int64_t>(built.bytes.size()), "a.vkz", bar);

  EXPECT_EQ(header.lastFileIndex, fileCount - 1);
  ASSERT_EQ(header.storedNames.size(), built.names.size());
  for (size_t i = 0; i < built.names.size(); ++i) ASSERT_EQ(header.storedNames[i], built.names[i]) << "name " << i;
  EXPECT_EQ(header.storedSizes, built.sizes);
  EXPECT_EQ(bar.Position(), static_cast<int32_t>(kHeaderEntrySize * fileCount + kCountTableSize));
  // Exactly the header was read: the payload comes next.
  uint8_t next = 0;
  ASSERT_EQ(in.Read(&next, 1), 1u);
  EXPECT_EQ(next, 0x5A);
}

// An archive that shrinks while it is read ends inside an entry: the bar
// stands where reading field by field would have left it.
TEST(ArchiveHeader, EndingInsideAnEntryLeavesTheBarAfterTheLastWholeField) {
  const int32_t fileCount = 600;
  const BuiltHeader built = BuildHeader(fileCount);
  struct Cut {
    size_t entry;
    size_t within;  // bytes of that entry still there
    int32_t position;
  };
  const Cut cuts[] = {
      {0, 0, 0},
      {0, 255, 0},
      {300, 256, 300 * 260 + 256},
      {300, 259, 300 * 260 + 256},
      {504, 0, 504 * 260},              // the first entry of a read block
      {fileCount, 0, fileCount * 260},  // the count table missing
  };
  for (const Cut& cut : cuts) {
    const std::vector<uint8_t> bytes(built.bytes.begin(), built.bytes.begin() + 4 + cut.entry * 260 + cut.within);
    MemorySource in(bytes);
    ClampingBar bar;
    bar.SetMaximum(INT32_MAX);
    try {
      ReadArchiveHeader(in, static_cast<int64_t>(built.bytes.size()), "a.vkz", bar);
      ADD_FAILURE() << "read a header cut in entry " << cut.entry;
    } catch (const VkzError& error) {
      EXPECT_STREQ(error.what(), kStreamReadError) << "cut in entry " << cut.entry;
    }
    EXPECT_EQ(bar.Position(), cut.position) << "cut in entry " << cut.entry << " after " << cut.within;
  }
}

// A million names with no room reserved: the table grows many times and
// must still find each name stored twice, and only those.
TEST(DistinctNames, FindsEveryNameStoredTwiceAmongAMillion) {
  StoredNames store;
  DistinctNames distinct(store);
  const size_t count = 1000000;
  for (size_t i = 0; i < count; ++i) {
    store.Add(std::to_string(i * 7919));
    ASSERT_TRUE(distinct.Insert(i)) << "name " << i;
  }
  const struct {
    std::string name;
    bool taken;
  } probes[] = {
      {"0", true},
      {std::to_string(size_t{7919} * 500000), true},
      {std::to_string(size_t{7919} * (count - 1)), true},
      {std::to_string(size_t{7919} * (count - 1)) + '\0', false},  // the bytes after a name count
      {"00", false},
      {"", false},
  };
  for (const auto& probe : probes) {
    store.Add(probe.name);
    EXPECT_EQ(distinct.Insert(store.size() - 1), !probe.taken) << probe.name;
  }
  // A name refused once is refused again; one taken later is found too.
  store.Add("0");
  EXPECT_FALSE(distinct.Insert(store.size() - 1));
  store.Add("00");
  EXPECT_FALSE(distinct.Insert(store.size() - 1));
}

}  // namespace
}  // namespace vkz::test
