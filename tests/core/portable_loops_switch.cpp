// VKZ_NO_BMI2 in the environment makes the coder take its portable loops on a
// machine with BMI2 too. Only the test programs that list this file read it,
// so the shipped programs never do.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/fast_bits.h"

#if VKZ_HAS_BMI2_VARIANT
namespace {

const bool kPortableLoopsFromEnvironment = [] {
  if (std::getenv("VKZ_NO_BMI2") != nullptr) PortableLoopsWanted() = true;
  return true;
}();

TEST(PortableLoopsSwitch, FollowsTheEnvironment) {
  const bool portable = std::getenv("VKZ_NO_BMI2") != nullptr;
  EXPECT_EQ(CpuHasBmi2(), !portable && __builtin_cpu_supports("bmi2"));
}

}  // namespace
#endif
