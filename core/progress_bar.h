#pragma once
#include <cstdint>

#include "core/errors.h"

namespace vkz {

// A bar with signed 32-bit minimum, maximum and position. Implementations
// clamp a position outside [minimum, maximum] to the nearer end, and
// Position() returns the clamped value.
class ProgressBar {
 public:
  virtual ~ProgressBar() = default;
  virtual int32_t Minimum() const = 0;
  virtual int32_t Maximum() const = 0;
  virtual int32_t Position() const = 0;
  virtual void SetMinimum(int32_t value) = 0;
  virtual void SetMaximum(int32_t value) = 0;
  virtual void SetPosition(int32_t value) = 0;
};

// Adds n to the bar's position; the sum is checked before the bar clamps it.
inline void Advance(ProgressBar& bar, int64_t n) { bar.SetPosition(CheckedAdd32(bar.Position(), n)); }

// The clamping rule in one place: the maximum first, then the minimum, so
// that with a range upside down the minimum wins, as it does in a toolkit bar.
class ClampingBar : public ProgressBar {
 public:
  ClampingBar() = default;
  ClampingBar(int32_t minimum, int32_t maximum, int32_t position) : minimum_(minimum), maximum_(maximum) {
    ClampingBar::SetPosition(position);
  }
  int32_t Minimum() const override { return minimum_; }
  int32_t Maximum() const override { return maximum_; }
  int32_t Position() const override { return position_; }
  void SetMinimum(int32_t value) override {
    minimum_ = value;
    SetPosition(position_);
  }
  void SetMaximum(int32_t value) override {
    maximum_ = value;
    SetPosition(position_);
  }
  void SetPosition(int32_t value) override {
    position_ = value > maximum_ ? maximum_ : value;
    if (position_ < minimum_) position_ = minimum_;
  }

 private:
  int32_t minimum_ = 0;
  int32_t maximum_ = 100;
  int32_t position_ = 0;
};

}  // namespace vkz
