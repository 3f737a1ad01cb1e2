// The stores that pack a run's per-file texts and bytes into large blocks:
// block boundaries, texts longer than a block and empty ones are where they
// can lose, shift or overlap what they keep.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/first_pass_cache.h"
#include "archive/pack_inputs.h"

namespace vkz::test {
namespace {

TEST(PackInputs, KeepsEveryPathAndNameAcrossBlocksAndFindsOnlyTheGivenReaders) {
  std::vector<std::string> paths;
  for (int i = 0; i < 40000; ++i)
    paths.push_back("folder/" + std::string(size_t(i % 61), 'a' + char(i % 26)) + std::to_string(i));
  paths[17] = std::string((size_t{1} << 20) + 3, 'L');  // longer than a block
  paths[18] = "";
  PackInputs inputs;
  for (size_t i = 0; i < paths.size(); ++i) {
    PackInputs::Opener open;
    if (i == 5 || i == 39999) open = [] { return std::unique_ptr<InputFile>(); };
    inputs.Add(paths[i], i == 7 ? "" : "n" + std::to_string(i), std::move(open));
  }
  ASSERT_EQ(inputs.size(), paths.size());
  for (size_t i = 0; i < paths.size(); ++i) {
    ASSERT_EQ(inputs.Path(i), paths[i]) << i;
    ASSERT_EQ(inputs.StoredName(i), i == 7 ? "" : "n" + std::to_string(i)) << i;
    ASSERT_EQ(inputs.OpenerOf(i) != nullptr, i == 5 || i == 39999) << i;
  }
}

TEST(FirstPassCache, KeepsFilesApartAcrossBlocksAndStopsAtTheBudgetAndTheLargestKept) {
  constexpr size_t kFiles = 3000;
  FirstPassCache cache(int64_t{3} << 20, kFiles + 2);
  std::vector<int64_t> sizes;
  for (size_t i = 0; i < kFiles; ++i)
    sizes.push_back(static_cast<int64_t>((i * 577) % (FirstPassCache::kLargestKept + 1)));
  int64_t kept = 0;
  for (size_t i = 0; i < kFiles; ++i) {
    uint8_t* room = cache.Reserve(i, sizes[i]);
    const bool fits = kept + sizes[i] <= (int64_t{3} << 20);
    ASSERT_EQ(room != nullptr, fits) << i;
    if (!room) continue;
    kept += sizes[i];
    // The byte after the file is the cache's too: the read that finds the end writes it.
    for (int64_t b = 0; b <= sizes[i]; ++b) room[b] = static_cast<uint8_t>(i + b);
  }
  for (size_t i = 0; i < kFiles; ++i) {
    const uint8_t* bytes = cache.Bytes(i);
    if (!bytes) continue;
    for (int64_t b = 0; b <= sizes[i]; ++b) ASSERT_EQ(bytes[b], static_cast<uint8_t>(i + b)) << i << " " << b;
  }
  EXPECT_EQ(cache.Reserve(kFiles, FirstPassCache::kLargestKept + 1), nullptr);
  EXPECT_EQ(cache.Bytes(kFiles + 1), nullptr);
}

}  // namespace
}  // namespace vkz::test
