/*
 * Tests OpenAhead, which runs a preparing callback for each input on a WorkerPool ahead of time
 * and hands the results out through Take, input by input in order. The preparing may run at most
 * kBatch times kBatchesAhead inputs ahead of the last one taken. An error thrown while preparing
 * surfaces only when that input is taken. Files prepared but never taken are closed when OpenAhead
 * is destroyed. Each test runs with 1, 2 and 4 workers.
 */
#include "archive/open_ahead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "support/error_of.h"

namespace vkz {
namespace {

// The most inputs that may be prepared beyond those already taken.
constexpr size_t kMostAhead = OpenAhead::kBatch * OpenAhead::kBatchesAhead;

// An input that counts how many of its kind are open.
class CountedInput : public InputFile {
 public:
  explicit CountedInput(std::atomic<int>& open) : open_(open) { ++open_; }
  ~CountedInput() override { --open_; }
  size_t Read(uint8_t*, size_t) override { return 0; }
  int64_t Size() const override { return 0; }
  FileInfo Info() const override { return {}; }

 private:
  std::atomic<int>& open_;
};

class OpenAheadTest : public ::testing::TestWithParam<int> {};

TEST_P(OpenAheadTest, EachInputIsTakenInOrderWithWhatWasPreparedForItAndFewAreHeldAhead) {
  WorkerPool pool(GetParam());
  std::atomic<size_t> prepared{0};
  // Three beyond a whole number of batches, so the last batch is partial.
  const size_t inputs = 10 * OpenAhead::kBatch + 3;
  OpenAhead ahead(
      inputs,
      [&](size_t input, OpenAhead::Prepared& into) {
        into.info.size = static_cast<int64_t>(7 * input);
        ++prepared;
      },
      pool);
  for (size_t input = 0; input < inputs; ++input) {
    EXPECT_EQ(ahead.Take(input).info.size, static_cast<int64_t>(7 * input));
    // Preparing must never run further ahead than kMostAhead past the input just taken.
    EXPECT_LE(prepared.load(), input + kMostAhead) << "input " << input;
  }
  EXPECT_EQ(prepared.load(), inputs);
}

TEST_P(OpenAheadTest, AnErrorIsRaisedWhenItsInputIsTakenNotBefore) {
  WorkerPool pool(GetParam());
  OpenAhead ahead(
      100,
      [](size_t input, OpenAhead::Prepared&) {
        if (input == 37) throw VkzError(ErrorKind::Open, "tidak terbuka 37", "37");
      },
      pool);
  for (size_t input = 0; input < 37; ++input) EXPECT_NO_THROW(ahead.Take(input)) << "input " << input;
  EXPECT_EQ(test::ErrorOf([&] { ahead.Take(37); }), "tidak terbuka 37");
  // An error in one input does not stop later inputs from being taken.
  EXPECT_NO_THROW(ahead.Take(38));
}

TEST_P(OpenAheadTest, FilesOpenedAheadAndNeverTakenAreClosedWhenItEnds) {
  WorkerPool pool(GetParam());
  std::atomic<int> open{0};
  {
    OpenAhead ahead(
        1000, [&](size_t, OpenAhead::Prepared& into) { into.file = std::make_unique<CountedInput>(open); }, pool);
    for (size_t input = 0; input < 20; ++input) ahead.Take(input);
    EXPECT_LE(open.load(), static_cast<int>(kMostAhead));
  }
  // Leaving the scope destroys OpenAhead, which must close every CountedInput it still held.
  EXPECT_EQ(open.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(Workers, OpenAheadTest, ::testing::Values(1, 2, 4));

}  // namespace
}  // namespace vkz
