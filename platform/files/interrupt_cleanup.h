#pragma once
// Named temporary files and folders that an interrupt must not leave behind.
// The outputs register their temporaries here for as long as they exist; the
// handlers that RemoveTemporariesOnInterrupt installs remove them all on
// SIGINT, SIGTERM and SIGHUP, with nothing but system calls.
#include <string>

namespace vkz {

enum class TemporaryKind { File, Folder };  // a folder goes with everything in it

struct TemporaryEntry;

// Registered while it lives. Register the name before creating what it names,
// so that no moment exists in which an interrupt could miss it.
class TemporaryName {
 public:
  TemporaryName(const std::string& path, TemporaryKind kind);
  ~TemporaryName();
  TemporaryName(const TemporaryName&) = delete;
  TemporaryName& operator=(const TemporaryName&) = delete;

 private:
  TemporaryEntry* entry_;
};

// Removes a folder with the files in it (no subfolders), without allocating.
void RemoveFolderAndFiles(const char* path);

enum class AfterInterrupt {
  ExitWith128PlusSignal,  // the command-line tool
  DefaultAction,          // the window program: ends as the signal would have ended it
};

void RemoveTemporariesOnInterrupt(AfterInterrupt after);

// While one lives (on any thread), SIGINT, SIGTERM and SIGHUP are only
// recorded, whichever thread takes them: a commit that renames many files
// into place must not be cut off halfway. The commit asks Pending() between
// its steps, rolls back, and calls ActOnPending(); a signal still pending when
// the last one ends is acted on then.
class DeferredInterrupts {
 public:
  DeferredInterrupts();
  ~DeferredInterrupts();
  DeferredInterrupts(const DeferredInterrupts&) = delete;
  DeferredInterrupts& operator=(const DeferredInterrupts&) = delete;

  // The signal recorded, or 0.
  static int Pending();
  // Removes the registered temporaries and ends the process as the signal
  // would have (AfterInterrupt); returns only when nothing is pending.
  static void ActOnPending();
};

}  // namespace vkz
