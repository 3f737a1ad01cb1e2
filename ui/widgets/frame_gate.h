#pragma once
// Lets a run's synchronous paints through at most once a screen frame. A run
// asks for a paint after every step, thousands of times a second; a screen
// shows one picture a frame, so the paints between two frames cost time and
// show nobody anything. The first paint a run asks for goes through, then the
// first one a frame or more after the last that did; the ones in between are
// held back, and the run's end paints once what is still held.
#include <chrono>
#include <functional>

namespace vkz::ui {

class FrameGate {
 public:
  // A monotonic time; tests give one that moves only when they say.
  using Clock = std::function<std::chrono::nanoseconds()>;

  FrameGate();
  // Times of another clock do not compare with the last paint's: the next
  // paint asked for is the first of a run.
  void SetClock(Clock clock);

  // Whether the paint asked for now is done, `frame` being the screen's.
  bool Admit(std::chrono::nanoseconds frame);
  // The run ends: whether a paint is still held back. The next paint asked
  // for is the first of a run.
  bool EndRun();
  // Between a run's first paint and its end.
  bool Running() const { return running_; }

 private:
  Clock clock_;
  bool running_ = false;
  bool held_ = false;
  std::chrono::nanoseconds lastPaint_{};
};

}  // namespace vkz::ui
