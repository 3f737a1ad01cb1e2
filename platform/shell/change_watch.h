#pragma once
// Change notification for one folder: names created, deleted or moved in or
// out of it, not in deeper folders. A watcher thread blocks on the folder's
// notification and on a wake signal together.
#include <QString>

namespace vkz::shell {

class DirectoryWatch {
 public:
  DirectoryWatch();
  ~DirectoryWatch();
  DirectoryWatch(const DirectoryWatch&) = delete;
  DirectoryWatch& operator=(const DirectoryWatch&) = delete;

  // Replaces the watched folder; false (and nothing watched) when the path
  // cannot be watched, as for a virtual folder.
  bool watch(const QString& path);
  bool isWatching() const { return watchId_ >= 0; }
  // Takes every pending notice, so the next wait blocks until a new change.
  void drain();
  int fd() const { return fd_; }

 private:
  int fd_;
  int watchId_ = -1;
};

class WakeSignal {
 public:
  WakeSignal();
  ~WakeSignal();
  WakeSignal(const WakeSignal&) = delete;
  WakeSignal& operator=(const WakeSignal&) = delete;

  void wake();
  void clear();
  int fd() const { return fd_; }

 private:
  int fd_;
};

enum class WaitResult { Changed, Woken };

// Blocks until the folder changes or the signal is woken; a wake wins when both
// are pending. An unwatched folder waits for the wake alone.
WaitResult WaitForChangeOrWake(const DirectoryWatch& watch, const WakeSignal& wake);

}  // namespace vkz::shell
