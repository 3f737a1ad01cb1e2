#pragma once
// The run's state and step texts with a live bar, on two lines of a terminal.
// Texts change on screen when the run repaints, as in the window; the bar
// follows the position whenever its percentage changes.
#include <cstdio>
#include <string>

#include "archive/run_interfaces.h"

namespace vkz::cli {

class TerminalDisplay : public ProgressDisplay {
 public:
  // Draws on `terminal` only when `live`; otherwise it only keeps the message.
  TerminalDisplay(std::FILE* terminal, bool live) : terminal_(terminal), live_(live) {}
  ~TerminalDisplay() override { ClearLine(); }

  int32_t Minimum() const override { return bar_.Minimum(); }
  int32_t Maximum() const override { return bar_.Maximum(); }
  int32_t Position() const override { return bar_.Position(); }
  void SetMinimum(int32_t value) override;
  void SetMaximum(int32_t value) override;
  void SetPosition(int32_t value) override;
  void SetStateText(const std::string& text) override { state_ = text; }
  void SetStepText(const std::string& text) override { step_ = text; }
  void Repaint() override;
  void EnableMainWindow() override {}
  void ShowMessage(const std::string& text) override;

  // Wipes the two lines so that what follows starts on a clean one.
  void ClearLine();
  const std::string& Message() const { return message_; }

 private:
  int Percent() const;
  void Draw();

  std::FILE* terminal_;
  bool live_;
  ClampingBar bar_;
  std::string state_, step_;
  std::string shownState_, shownStep_;
  int shownPercent_ = -1;
  bool drawn_ = false;
  // Nothing is drawn before a run first repaints, nor after its final
  // message, which the caller prints where the lines were.
  bool paused_ = true;
  std::string message_;
};

}  // namespace vkz::cli
