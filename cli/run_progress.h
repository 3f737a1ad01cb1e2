#pragma once
// What vkz shows of a run on the terminal, from the engine's events: the
// bytes read of the total (both passes of a compression), and the file the
// run is at, in the program's words.
#include <string>
#include <vector>

#include "archive/engine.h"
#include "cli/terminal_display.h"

namespace vkz::cli {

class CompressionProgress : public CompressionObserver {
 public:
  CompressionProgress(TerminalDisplay& display, const PackInputs& inputs) : display_(display), inputs_(inputs) {}

  void Started(const std::string& archivePath, int64_t totalBytes) override;
  void InputRead(int pass, int32_t index, uint64_t bytes) override;
  void InputCounted(int32_t index) override;
  void InputStarted(int32_t index) override;
  void Finished(const CompressionOutcome& outcome) override { outcome_ = outcome; }

  const CompressionOutcome& Outcome() const { return outcome_; }

 private:
  TerminalDisplay& display_;
  const PackInputs& inputs_;
  CompressionOutcome outcome_;
};

class ExtractionProgress : public ExtractionObserver {
 public:
  explicit ExtractionProgress(TerminalDisplay& display) : display_(display) {}

  void Opened(const std::string& archivePath, int64_t archiveSize) override;
  void HeaderBytes(int64_t bytes) override { display_.AddBytes(bytes); }
  void HeaderRead(const ArchiveHeader& header, int64_t payloadBytes) override;
  void PayloadRead(uint64_t bytes) override { display_.AddBytes(static_cast<int64_t>(bytes)); }
  void FileBegins(int32_t index, uint64_t bit) override;

 private:
  TerminalDisplay& display_;
  const StoredNames* names_ = nullptr;  // the run's own, kept while it runs
};

}  // namespace vkz::cli
