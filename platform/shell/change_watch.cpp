/*
 * Watches one folder with inotify for names coming and going, and its parent for the folder's own
 * name, so that a folder removed and made again is picked up. watch sets both watches and drains
 * old notices; takeChanges reads every pending event through handle, which maps each to "changed"
 * or not and restores the folder watch when the name comes back. WakeSignal is an eventfd counter,
 * and WaitForChangeOrWake polls both descriptors.
 */
#include "platform/shell/change_watch.h"

#include "platform/shell/file_names.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace vkz::shell {

namespace {
// IN_ONLYDIR makes the watch fail on anything but a folder.
constexpr uint32_t kNameChanges =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// In the holding folder only the folder's own name matters.
constexpr uint32_t kOwnNameChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR;
// The events by which the watched name appears again in its parent.
constexpr uint32_t kComesBack = IN_CREATE | IN_MOVED_TO;
}  // namespace

DirectoryWatch::DirectoryWatch() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

DirectoryWatch::~DirectoryWatch() {
  if (fd_ >= 0) close(fd_);
}

bool DirectoryWatch::watch(const QString& path) {
  if (fd_ < 0) return false;
  // Old watches are removed first, so events from a previous folder cannot match the new ids.
  if (folderId_ >= 0) inotify_rm_watch(fd_, folderId_);
  if (parentId_ >= 0) inotify_rm_watch(fd_, parentId_);
  folderId_ = parentId_ = -1;
  path_ = EncodeFileName(path);
  name_ = EncodeFileName(LastName(path));
  if (!path.isEmpty()) {
    folderId_ = inotify_add_watch(fd_, path_.constData(), kNameChanges);
    const QByteArray parent = EncodeFileName(ParentPath(path));
    if (folderId_ >= 0 && !name_.isEmpty() && !parent.isEmpty()) {
      parentId_ = inotify_add_watch(fd_, parent.constData(), kOwnNameChanges);
      // The root is its own parent: one watch would report twice.
      if (parentId_ == folderId_) parentId_ = -1;
    }
  }
  // Drains notices already queued, so they are not taken for changes to the new folder.
  takeChanges();
  return folderId_ >= 0;
}

bool DirectoryWatch::handle(int watchId, uint32_t mask, const char* name) {
  if (watchId == folderId_ && folderId_ >= 0) {
    if (mask & IN_IGNORED) {
      folderId_ = -1;
      return true;
    }
    // After removal, later events carry the old id and no longer match.
    if (mask & IN_MOVE_SELF) {
      // The watch would follow the folder to its new place.
      inotify_rm_watch(fd_, folderId_);
      folderId_ = -1;
    }
    return true;
  }
  if (watchId != parentId_ || parentId_ < 0) return false;
  if (mask & IN_IGNORED) {
    parentId_ = -1;
    return false;
  }
  // Only events naming the folder itself matter in the parent.
  if (!name || name_ != name) return false;
  if ((mask & kComesBack) && folderId_ < 0) {
    folderId_ = inotify_add_watch(fd_, path_.constData(), kNameChanges);
    return true;
  }
  return (mask & kComesBack) == 0;  // gone: the folder's own notice says so too
}

bool DirectoryWatch::takeChanges() {
  // The buffer is aligned so inotify records can be read from it.
  alignas(inotify_event) char buffer[4096];
  bool changed = false;
  for (;;) {
    // The descriptor is nonblocking: once the queue is empty the read fails and the loop ends.
    const ssize_t got = fd_ >= 0 ? read(fd_, buffer, sizeof buffer) : -1;
    if (got <= 0) break;
    for (ssize_t at = 0; at < got;) {
      inotify_event event;
      std::memcpy(&event, buffer + at, sizeof event);
      const char* name = event.len > 0 ? buffer + at + sizeof event : nullptr;
      changed = handle(event.wd, event.mask, name) || changed;
      // Each record is the fixed header followed by `len` bytes of padded name.
      at += ssize_t(sizeof event + event.len);
    }
  }
  return changed;
}

WakeSignal::WakeSignal() : fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

WakeSignal::~WakeSignal() {
  if (fd_ >= 0) close(fd_);
}

void WakeSignal::wake() {
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(fd_, &one, sizeof one);
}

// Reading an eventfd gives its count and resets it to zero, so several wakes clear at once.
void WakeSignal::clear() {
  uint64_t count = 0;
  [[maybe_unused]] const ssize_t got = read(fd_, &count, sizeof count);
}

WaitResult WaitForChangeOrWake(const DirectoryWatch& watch, const WakeSignal& wake) {
  // poll skips an entry whose descriptor is negative, so an unwatched folder waits on the wake
  // alone.
  pollfd fds[2] = {{wake.fd(), POLLIN, 0}, {watch.isWatching() ? watch.fd() : -1, POLLIN, 0}};
  for (;;) {
    const int ready = poll(fds, 2, -1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0 || (fds[0].revents & POLLIN)) return WaitResult::Woken;
    if (fds[1].revents & POLLIN) return WaitResult::Changed;
    // An error on the notification leaves the wake.
    fds[1].fd = -1;
  }
}

}  // namespace vkz::shell
