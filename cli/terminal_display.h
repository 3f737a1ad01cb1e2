#pragma once
// A run's progress on two lines of a terminal, in bytes: the state and step
// texts, a bar, the bytes done of the total, the speed and the time left.
#include <chrono>
#include <cstdio>
#include <string>

namespace vkz::cli {

// "12,3/27,0 MB  85,2 MB/s  sisa 0:03": the amount in KB, MB or GB as the
// total needs (10^3, 10^6, 10^9 bytes); speed and time left only once
// `seconds` is long enough to tell them.
std::string ProgressFigures(int64_t doneBytes, int64_t totalBytes, double seconds, const std::string& separator);

// Two lines on a terminal: what the run is doing, and a bar of the bytes done
// of the total with the figures above and the step the run is at.
class TerminalDisplay {
 public:
  // Draws on `terminal` only when `live`.
  TerminalDisplay(std::FILE* terminal, bool live, std::string decimalSeparator = ".")
      : terminal_(terminal), live_(live), separator_(std::move(decimalSeparator)) {}
  ~TerminalDisplay() { ClearLine(); }
  TerminalDisplay(const TerminalDisplay&) = delete;
  TerminalDisplay& operator=(const TerminalDisplay&) = delete;

  // A new stretch of work: `state` on the first line, `totalBytes` to go.
  // The speed is measured from now.
  void Begin(const std::string& state, int64_t totalBytes);
  // Shown at once.
  void SetStep(const std::string& text);
  // Shown when the percentage changes, and at least four times a second.
  void AddBytes(int64_t bytes);

  // Wipes the two lines so that what follows starts on a clean one.
  void ClearLine();

 private:
  using Clock = std::chrono::steady_clock;

  int Percent() const;
  void Draw();

  std::FILE* terminal_;
  bool live_;
  std::string separator_;
  std::string state_, step_;
  int shownPercent_ = -1;
  bool drawn_ = false;
  int64_t doneBytes_ = 0;
  int64_t totalBytes_ = 0;
  Clock::time_point start_{}, lastDraw_{};
};

}  // namespace vkz::cli
