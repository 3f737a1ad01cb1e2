/*
 * Admit compares the clock with the last admitted paint only while running_ is set. A refused
 * paint sets held_, which EndRun reports and then clears along with running_; SetClock clears both
 * as well.
 */
#include "ui/widgets/frame_gate.h"

#include <utility>

namespace vkz::ui {

FrameGate::FrameGate() : clock_([] { return std::chrono::steady_clock::now().time_since_epoch(); }) {}

void FrameGate::SetClock(Clock clock) {
  clock_ = std::move(clock);
  running_ = false;
  held_ = false;
}

bool FrameGate::Admit(std::chrono::nanoseconds frame) {
  const std::chrono::nanoseconds now = clock_();
  if (running_ && now - lastPaint_ < frame) {
    held_ = true;
    return false;
  }
  running_ = true;
  held_ = false;
  lastPaint_ = now;
  return true;
}

bool FrameGate::EndRun() {
  const bool held = held_;
  running_ = false;
  held_ = false;
  return held;
}

}  // namespace vkz::ui
