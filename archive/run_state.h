#pragma once
// The window's runs: the compression (Encode) and extraction (Decode) of the
// listed files, shown on the window's progress display as the runs were first
// described, over the engine (engine.h). One run at a time; a run holds the
// caller's thread from start to end and reports every failure as a VkzError
// carrying the user's text, after closing what it opened and removing its
// unfinished output.
#include <cstdint>
#include <string>

#include "archive/file_system.h"
#include "archive/run_interfaces.h"
#include "core/tuning.h"

namespace vkz {

class RunState {
 public:
  RunState(ProgressDisplay& display, ProcessingList& list, FileSystem& files, Clock& clock)
      : display_(display), list_(list), files_(files), clock_(clock) {}
  RunState(const RunState&) = delete;
  RunState& operator=(const RunState&) = delete;

  // Packs every listed file, in list order, into the archive `chosenName`
  // (".vkz" appended unless it already ends so, letter case ignored),
  // consuming the list from the top. `decimalSeparator` is the user's, for the
  // statistics message.
  void Encode(const std::string& chosenName, const std::string& decimalSeparator);

  // Unpacks every listed archive, in list order, into `targetDir`, consuming
  // the list from the top.
  void Decode();

  // Set by the caller before Decode: the folder the files go into.
  std::string targetDir;

  // Threads that count, code and decode: 0 takes as many as the machine has,
  // 1 keeps all work on the caller's thread. The bits on disk, the display's
  // calls and the errors never depend on it.
  int workerCount = 0;
  // Bytes of the listed files that the first pass of a compression keeps for
  // the second, which then does not open them again (small files only, see
  // first_pass_cache.h).
  int64_t cacheBytes = kDefaultCacheBytes;
  // With the parts in flight, the whole run stays under 64 MB.
  static constexpr int64_t kDefaultCacheBytes = tuning::kKeptBytes;

 private:
  ProgressDisplay& display_;
  ProcessingList& list_;
  FileSystem& files_;
  Clock& clock_;
};

}  // namespace vkz
