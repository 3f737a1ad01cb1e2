#pragma once
// Change notification for one folder: names created, deleted or moved in or
// out of it, not in deeper folders. A watcher thread blocks on the folder's
// notification and on a wake signal together.
#include <QByteArray>
#include <QString>

namespace vkz::shell {

class DirectoryWatch {
 public:
  DirectoryWatch();
  ~DirectoryWatch();
  DirectoryWatch(const DirectoryWatch&) = delete;
  DirectoryWatch& operator=(const DirectoryWatch&) = delete;

  // Replaces the watched folder; false (and nothing watched) when the path
  // cannot be watched, as for a virtual folder. The folder that holds it is
  // watched for the folder's own name, so that a folder deleted and made
  // again is watched again.
  bool watch(const QString& path);
  bool isWatching() const { return folderId_ >= 0 || parentId_ >= 0; }
  // Takes every pending notice, so the next wait blocks until a new one;
  // true when one of them is a change inside the folder, or the folder
  // itself going or coming back.
  bool takeChanges();
  int fd() const { return fd_; }

 private:
  bool handle(int watchId, uint32_t mask, const char* name);

  int fd_;
  int folderId_ = -1;
  int parentId_ = -1;
  QByteArray path_;
  QByteArray name_;  // the folder's name inside its parent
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

// Blocks until a notice arrives or the signal is woken; a wake wins when both
// are pending. An unwatched folder waits for the wake alone.
WaitResult WaitForChangeOrWake(const DirectoryWatch& watch, const WakeSignal& wake);

}  // namespace vkz::shell
