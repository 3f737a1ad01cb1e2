/*
 * Local time of day as a fraction of a day.
 */
#include "platform/files/system_clock.h"

#include <sys/time.h>
#include <ctime>

namespace vkz {

double SystemClock::TimeOfDay() {
  timeval now{};
  gettimeofday(&now, nullptr);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_usec / 1e6;
  // 18:00:00.000 is 64800 seconds, giving 0.75.
  return seconds / 86400.0;
}

}  // namespace vkz
