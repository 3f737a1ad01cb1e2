#include "platform/shell/change_watch.h"

#include <QFile>
#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace vkz::shell {

namespace {
constexpr uint32_t kNameChanges =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
}

DirectoryWatch::DirectoryWatch() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

DirectoryWatch::~DirectoryWatch() {
  if (fd_ >= 0) close(fd_);
}

bool DirectoryWatch::watch(const QString& path) {
  if (fd_ < 0) return false;
  if (watchId_ >= 0) inotify_rm_watch(fd_, watchId_);
  watchId_ = path.isEmpty() ? -1 : inotify_add_watch(fd_, QFile::encodeName(path).constData(), kNameChanges);
  drain();
  return watchId_ >= 0;
}

void DirectoryWatch::drain() {
  alignas(inotify_event) char buffer[4096];
  while (fd_ >= 0 && read(fd_, buffer, sizeof buffer) > 0) {
  }
}

WakeSignal::WakeSignal() : fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

WakeSignal::~WakeSignal() {
  if (fd_ >= 0) close(fd_);
}

void WakeSignal::wake() {
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(fd_, &one, sizeof one);
}

void WakeSignal::clear() {
  uint64_t count = 0;
  [[maybe_unused]] const ssize_t got = read(fd_, &count, sizeof count);
}

WaitResult WaitForChangeOrWake(const DirectoryWatch& watch, const WakeSignal& wake) {
  pollfd fds[2] = {{wake.fd(), POLLIN, 0}, {watch.isWatching() ? watch.fd() : -1, POLLIN, 0}};
  for (;;) {
    const int ready = poll(fds, 2, -1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0 || (fds[0].revents & POLLIN)) return WaitResult::Woken;
    if (fds[1].revents & POLLIN) return WaitResult::Changed;
    // An error on the notification (the watch went away) leaves the wake.
    fds[1].fd = -1;
  }
}

}  // namespace vkz::shell
