#pragma once
// A progress display that shows nothing: its bar still clamps, and the final
// message is kept for whoever wants to print it.
#include <string>

#include "archive/clamped_progress_display.h"

namespace vkz::test {

class QuietDisplay : public ClampedProgressDisplay {
 public:
  void SetStateText(const std::string&) override {}
  void SetStepText(const std::string&) override {}
  void Repaint() override {}
  void EnableMainWindow() override {}
  void ShowMessage(const std::string& text) override { message = text; }

  std::string message;
};

}  // namespace vkz::test
