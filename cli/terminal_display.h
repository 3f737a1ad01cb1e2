#pragma once
// The run's state and step texts with a live bar, on two lines of a terminal.
// Texts change on screen when the run repaints, as in the window; the bar
// follows the position whenever its percentage changes, and at least four times a
// second shows the bytes done of the total, the speed and the time left.
#include <chrono>
#include <cstdio>
#include <string>

#include "archive/clamped_progress_display.h"

namespace vkz::cli {

// "12,3/27,0 MB  85,2 MB/s  sisa 0:03": the amount in KB, MB or GB as the
// total needs (10^3, 10^6, 10^9 bytes); speed and time left only once
// `seconds` is long enough to tell them.
std::string ProgressFigures(int64_t doneBytes, int64_t totalBytes, double seconds, const std::string& separator);

class TerminalDisplay : public ClampedProgressDisplay {
 public:
  // Draws on `terminal` only when `live`; otherwise it only keeps the message.
  TerminalDisplay(std::FILE* terminal, bool live, std::string decimalSeparator = ".")
      : terminal_(terminal), live_(live), separator_(std::move(decimalSeparator)) {}
  ~TerminalDisplay() override { ClearLine(); }

  void SetStateText(const std::string& text) override { state_ = text; }
  void SetStepText(const std::string& text) override { step_ = text; }
  void Repaint() override;
  void EnableMainWindow() override {}
  void ShowMessage(const std::string& text) override;

  // Before a run: the bar's steps from its minimum stand for `totalBytes`
  // bytes, `unitsPerByte` steps each (the compression run reads every byte
  // twice). The speed is measured from now.
  void MeasureBytes(int64_t totalBytes, int unitsPerByte);

  // Wipes the two lines so that what follows starts on a clean one.
  void ClearLine();
  const std::string& Message() const { return message_; }

 private:
  using Clock = std::chrono::steady_clock;

  int Percent() const;
  void BarChanged(BarSetting, int32_t) override { FollowBar(); }
  void FollowBar();
  void Draw();
  std::string Figures() const;

  std::FILE* terminal_;
  bool live_;
  std::string separator_;
  std::string state_, step_;
  std::string shownState_, shownStep_;
  int shownPercent_ = -1;
  bool drawn_ = false;
  // Nothing is drawn before a run first repaints, nor after its final
  // message, which the caller prints where the lines were.
  bool paused_ = true;
  std::string message_;
  int64_t totalBytes_ = 0;  // 0: no figures
  int unitsPerByte_ = 1;
  Clock::time_point start_{}, lastDraw_{};
};

}  // namespace vkz::cli
