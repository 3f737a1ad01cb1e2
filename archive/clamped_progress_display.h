#pragma once
// A progress display whose bar is a ClampingBar, so that every display clamps
// alike. A display that shows the bar follows it in BarChanged.
#include "archive/run_interfaces.h"

namespace vkz {

enum class BarSetting { Minimum, Maximum, Position };

class ClampedProgressDisplay : public ProgressDisplay {
 public:
  int32_t Minimum() const final { return bar_.Minimum(); }
  int32_t Maximum() const final { return bar_.Maximum(); }
  int32_t Position() const final { return bar_.Position(); }
  void SetMinimum(int32_t value) final {
    bar_.SetMinimum(value);
    BarChanged(BarSetting::Minimum, value);
  }
  void SetMaximum(int32_t value) final {
    bar_.SetMaximum(value);
    BarChanged(BarSetting::Maximum, value);
  }
  void SetPosition(int32_t value) final {
    bar_.SetPosition(value);
    BarChanged(BarSetting::Position, value);
  }

 protected:
  ClampedProgressDisplay() = default;
  // A display over a bar that already shows a range and a position.
  explicit ClampedProgressDisplay(const ClampingBar& shown) : bar_(shown) {}

  // After every setting, with the value asked for; Position() is the clamped
  // one already.
  virtual void BarChanged(BarSetting /*setting*/, int32_t /*requested*/) {}

 private:
  ClampingBar bar_;
};

}  // namespace vkz
