#pragma once
// A progress display that shows nothing: its bar still clamps, and the final
// message is kept for whoever wants to print it.
#include <string>

#include "archive/run_interfaces.h"

namespace vkz {

class QuietDisplay : public ProgressDisplay {
 public:
  int32_t Minimum() const override { return bar_.Minimum(); }
  int32_t Maximum() const override { return bar_.Maximum(); }
  int32_t Position() const override { return bar_.Position(); }
  void SetMinimum(int32_t value) override { bar_.SetMinimum(value); }
  void SetMaximum(int32_t value) override { bar_.SetMaximum(value); }
  void SetPosition(int32_t value) override { bar_.SetPosition(value); }
  void SetStateText(const std::string&) override {}
  void SetStepText(const std::string&) override {}
  void Repaint() override {}
  void EnableMainWindow() override {}
  void ShowMessage(const std::string& text) override { lastMessage = text; }

  std::string lastMessage;

 private:
  ClampingBar bar_;
};

}  // namespace vkz
