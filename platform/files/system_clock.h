#pragma once
#include <string>

#include "archive/file_system.h"

namespace vkz {

class SystemClock : public Clock {
 public:
  // Local time of day, to the millisecond.
  double TimeOfDay() override;
};

// The user's decimal separator, from the locale set with setlocale(LC_ALL, "").
std::string LocaleDecimalSeparator();

}  // namespace vkz
