#pragma once
// How far the runs move the bar, and so the range each sets before it starts.
#include <cstdint>

namespace vkz {

// The compression run reads every byte of its input twice, once to count it
// and once to code it, and advances the bar by each byte read...
inline constexpr int kCompressionPasses = 2;
// ...and by a fixed amount at each of its five steps that read nothing.
inline constexpr int32_t kStepAmount = 10;
inline constexpr int32_t kAdvancingSteps = 5;
inline constexpr int64_t kBytesPerKb = 1024;

// The range is taken from the total the list shows, in KB: a list that
// understates its files fills the bar early.
inline constexpr int64_t CompressionBarMaximum(int64_t totalKb) {
  return totalKb * kBytesPerKb * kCompressionPasses + kAdvancingSteps * kStepAmount;
}

// The extraction run advances the bar by every byte of the archive it reads,
// and by a fixed amount after filling the node list and after building the
// tree; its range is the archive's size and those two steps.
inline constexpr int32_t kTreeStepAmount = 512;
inline constexpr int32_t kTreeStepsRange = 2 * kTreeStepAmount;

}  // namespace vkz
