#include "platform/files/interrupt_cleanup.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <pthread.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace vkz {

// The handler may run on any thread, at any moment, also while the run's
// thread changes the registry, so it only walks: entries are never freed and
// never leave the list once in it, and each holds its path behind an atomic
// pointer that is null while the entry is unused. A path is freed only when
// no handler has started; one that has may be reading it.
struct TemporaryEntry {
  std::atomic<char*> path{nullptr};
  std::atomic<bool> folder{false};
  TemporaryEntry* next = nullptr;      // fixed before the entry is published
  TemporaryEntry* nextFree = nullptr;  // under freeLock
};

namespace {

std::atomic<TemporaryEntry*> entries{nullptr};
std::atomic<bool> interrupted{false};
// Deferring while positive; the signal recorded meanwhile, or 0.
std::atomic<int> deferring{0};
std::atomic<int> pendingSignal{0};
std::mutex freeLock;  // never taken by the handler
TemporaryEntry* freeEntries = nullptr;
AfterInterrupt afterInterrupt = AfterInterrupt::ExitWith128PlusSignal;

bool IsDotOrDotDot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// One pass over the folder; true when it removed something. Some file systems
// skip entries when the folder changes under a listing, so callers repeat.
bool RemoveFilesIn(int folder) {
  alignas(8) char buffer[4096];
  bool removed = false;
  ::lseek(folder, 0, SEEK_SET);
  for (;;) {
    const ssize_t n = ::getdents64(folder, buffer, sizeof buffer);
    if (n <= 0) return removed;
    for (ssize_t offset = 0; offset < n;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer + offset);
      if (!IsDotOrDotDot(entry->d_name) && ::unlinkat(folder, entry->d_name, 0) == 0) removed = true;
      offset += entry->d_reclen;
    }
  }
}

void RemoveAll() {
  interrupted.store(true);
  for (TemporaryEntry* entry = entries.load(); entry != nullptr; entry = entry->next) {
    const char* path = entry->path.load();
    if (path == nullptr) continue;
    if (entry->folder.load())
      RemoveFolderAndFiles(path);
    else
      ::unlink(path);
  }
}

// Removes the temporaries and ends the process as `signal` would have.
[[noreturn]] void EndBy(int signal) {
  RemoveAll();
  if (afterInterrupt == AfterInterrupt::ExitWith128PlusSignal) ::_exit(128 + signal);
  // The default action, unblocked: the signal may be blocked here, in its
  // own handler.
  ::signal(signal, SIG_DFL);
  sigset_t just{};
  sigemptyset(&just);
  sigaddset(&just, signal);
  ::raise(signal);
  ::pthread_sigmask(SIG_UNBLOCK, &just, nullptr);
  ::_exit(128 + signal);  // not reached: the default action of these ends the process
}

void OnInterrupt(int signal) {
  if (deferring.load() > 0) {
    int none = 0;
    pendingSignal.compare_exchange_strong(none, signal);
    // The deferral may have ended between the two loads; then nobody would
    // look at the record again.
    if (deferring.load() > 0) return;
  }
  EndBy(signal);
}

}  // namespace

void RemoveFolderAndFiles(const char* path) {
  const int folder = ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder >= 0) {
    while (RemoveFilesIn(folder)) {
    }
    ::close(folder);
  }
  ::rmdir(path);
}

TemporaryName::TemporaryName(const std::string& path, TemporaryKind kind) {
  char* copy = new char[path.size() + 1];
  std::memcpy(copy, path.c_str(), path.size() + 1);
  {
    std::lock_guard<std::mutex> lock(freeLock);
    entry_ = freeEntries;
    if (entry_ != nullptr) {
      freeEntries = entry_->nextFree;
    } else {
      entry_ = new TemporaryEntry;
      entry_->next = entries.load();
      entries.store(entry_);
    }
  }
  entry_->folder.store(kind == TemporaryKind::Folder);
  entry_->path.store(copy);
}

TemporaryName::~TemporaryName() {
  char* path = entry_->path.exchange(nullptr);
  // Sequentially consistent with the handler's store and loads: either the
  // handler sees the null path, or this sees the handler started.
  if (!interrupted.load()) delete[] path;
  std::lock_guard<std::mutex> lock(freeLock);
  entry_->nextFree = freeEntries;
  freeEntries = entry_;
}

DeferredInterrupts::DeferredInterrupts() { deferring.fetch_add(1); }

DeferredInterrupts::~DeferredInterrupts() {
  if (deferring.fetch_sub(1) == 1) ActOnPending();
}

int DeferredInterrupts::Pending() { return pendingSignal.load(); }

void DeferredInterrupts::ActOnPending() {
  const int signal = pendingSignal.load();
  if (signal != 0) EndBy(signal);
}

void RemoveTemporariesOnInterrupt(AfterInterrupt after) {
  afterInterrupt = after;
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, signal);
  action.sa_flags = 0;
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    // A signal the caller ignores (nohup, a shell's background job) stays
    // ignored: taking it would end a run the user asked to survive it.
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
  }
}

}  // namespace vkz
