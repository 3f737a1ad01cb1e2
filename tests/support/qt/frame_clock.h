#pragma once
// Clocks for the progress display's frame gate, so that what a test sees
// does not hang on how fast the machine is.
#include <chrono>

#include "ui/widgets/frame_gate.h"

namespace vkz::test {

// A second passes between any two readings: every paint a run asks for is
// done, as a slow run's are.
inline vkz::ui::FrameGate::Clock SecondPerReading() {
  return [now = std::chrono::nanoseconds{}]() mutable { return now += std::chrono::seconds(1); };
}

}  // namespace vkz::test
