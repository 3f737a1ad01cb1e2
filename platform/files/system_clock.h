#pragma once
#include "archive/file_system.h"

namespace vkz {

class SystemClock : public Clock {
 public:
  // Local time of day, to the millisecond.
  double TimeOfDay() override;
};

}  // namespace vkz
