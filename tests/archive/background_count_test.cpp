// The count made beside the decoder equals the byte-at-a-time count, however
// the bytes are handed over, in place and on its own thread alike.
#include "archive/background_count.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/byte_count.h"

namespace vkz {
namespace {

TEST(BackgroundCount, EqualsTheLiteralCountForAnyPieces) {
  std::mt19937 random(7);
  std::vector<uint8_t> data(3 * 131072 + 4321);
  for (uint8_t& byte : data) byte = static_cast<uint8_t>(random() % 7 == 0 ? random() : 'e');
  const std::vector<std::vector<size_t>> piecings = {
      {}, {1}, {65536}, {131072}, {131071, 2}, {3 * 131072 + 4321}, {7, 65536, 100000, 1}};
  for (uint64_t threadFrom : {uint64_t{0}, ~uint64_t{0}}) {
    for (const std::vector<size_t>& pieces : piecings) {
      const size_t total = pieces.empty() ? 0 : data.size();
      uint64_t expected[256] = {};
      CountBytesLiteral(data.data(), total, expected);
      BackgroundCount count(total, threadFrom);
      for (size_t at = 0, turn = 0; at < total; ++turn) {
        const size_t n = std::min(pieces[turn % pieces.size()], total - at);
        count.Add(data.data() + at, n);
        at += n;
      }
      const BackgroundCount::Counts& counts = count.Total();
      EXPECT_TRUE(std::equal(counts.begin(), counts.end(), expected))
          << (threadFrom == 0 ? "thread" : "in place") << ", " << pieces.size() << " piece sizes";
    }
  }
  // Abandoned with blocks still waiting: the thread ends all the same.
  BackgroundCount abandoned(1, 0);
  abandoned.Add(data.data(), data.size());
}

}  // namespace
}  // namespace vkz
