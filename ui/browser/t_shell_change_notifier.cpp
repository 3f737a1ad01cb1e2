#include "ui/browser/t_shell_change_notifier.h"

#include "platform/shell/change_watch.h"
#include "ui/browser/watcher_lock.h"

#include <atomic>
#include <condition_variable>
#include <thread>

namespace vkz::browser {

std::mutex& WatcherLock() {
  static std::mutex lock;
  return lock;
}

namespace {
std::atomic<int> liveThreads{0};
}

// Everything the worker thread and the user-interface thread share. The
// fields below `wake` are guarded by WatcherLock().
struct TShellChangeNotifier::Shared {
  shell::WakeSignal wake;
  std::condition_variable handled;
  QString directory;
  bool stopped = false;
  unsigned posted = 0;
  unsigned done = 0;
  // Touched on the user-interface thread only.
  Handler handler;
  QObject* context = nullptr;  // alive while not stopped
};

namespace {

using Shared = TShellChangeNotifier::Shared;

// Runs on the user-interface thread for change `ticket`, then lets the
// watcher thread go on.
void RunHandler(const std::shared_ptr<Shared>& shared, unsigned ticket) {
  bool run;
  {
    std::lock_guard guard(WatcherLock());
    run = !shared->stopped;
  }
  if (run && shared->handler) shared->handler();
  {
    std::lock_guard guard(WatcherLock());
    shared->done = ticket;
  }
  shared->handled.notify_all();
}

// The watcher thread: waits for a change, hands it to the user-interface
// thread and waits until it is handled, until the notifier stops.
void WatchUntilStopped(std::shared_ptr<Shared> shared, std::unique_ptr<shell::DirectoryWatch> watch) {
  for (;;) {
    {
      std::lock_guard lock(WatcherLock());
      if (shared->stopped) break;
    }
    if (shell::WaitForChangeOrWake(*watch, shared->wake) == shell::WaitResult::Woken) {
      shared->wake.clear();
      continue;
    }
    if (!watch->takeChanges()) continue;
    std::unique_lock lock(WatcherLock());
    if (shared->stopped) break;
    const unsigned ticket = ++shared->posted;
    // Posted under the lock: once stop() has taken it, nothing more is
    // posted to a context that may be about to go.
    QMetaObject::invokeMethod(
        shared->context, [shared, ticket] { RunHandler(shared, ticket); }, Qt::QueuedConnection);
    shared->handled.wait(lock, [&] { return shared->stopped || shared->done >= ticket; });
    if (shared->stopped) break;
  }
  --liveThreads;
}

}  // namespace

TShellChangeNotifier::TShellChangeNotifier(const QString& directory, Handler handler, QObject* context)
    : shared_(std::make_shared<Shared>()) {
  shared_->directory = directory;
  shared_->handler = std::move(handler);
  shared_->context = context;
  // Armed before the constructor returns: a change made right after the
  // selection moved is not missed.
  auto watch = std::make_unique<shell::DirectoryWatch>();
  watch->watch(directory);
  ++liveThreads;
  std::thread(WatchUntilStopped, shared_, std::move(watch)).detach();
}

TShellChangeNotifier::~TShellChangeNotifier() { stop(); }

void TShellChangeNotifier::stop() {
  {
    std::lock_guard lock(WatcherLock());
    if (shared_->stopped) return;
    shared_->stopped = true;
  }
  shared_->handled.notify_all();
  shared_->wake.wake();
}

QString TShellChangeNotifier::directory() const {
  std::lock_guard lock(WatcherLock());
  return shared_->directory;
}

int TShellChangeNotifier::runningThreads() { return liveThreads.load(); }

}  // namespace vkz::browser
