#pragma once
#include <mutex>

namespace vkz::browser {

// The one process-wide lock that guards every folder watcher's path and flags
// while they are replaced.
std::mutex& WatcherLock();

}  // namespace vkz::browser
