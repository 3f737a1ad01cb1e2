#pragma once
// The window's progress display of the runs, call by call as the runs were
// first described: step texts, repaints, bar steps, list removals and the
// final messages, at the points of the work where the one-thread runs made
// them. The engine tells what it did, in the order it did it (reading runs
// ahead of coding, decoding runs ahead of the files); these put the calls back
// in their places, so that the display is the same on any number of threads.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "archive/engine.h"
#include "archive/run_interfaces.h"

namespace vkz {

// The statistics message of a compression, as the window shows it.
std::string StatisticsMessageOf(const CompressionOutcome& outcome, const std::string& decimalSeparator);

class LiteralCompressionDisplay : public CompressionObserver {
 public:
  LiteralCompressionDisplay(ProgressDisplay& display, ProcessingList& list, std::string decimalSeparator)
      : display_(display), list_(list), separator_(std::move(decimalSeparator)) {}

  void Started(const std::string& archivePath, int64_t totalBytes) override;
  void Step(CompressionStep step) override;
  void InputRead(int pass, int32_t index, uint64_t bytes) override;
  void InputCounted(int32_t index) override;
  void InputStarted(int32_t index) override;
  void InputCoded(int32_t index) override;
  void Stopped(int32_t index, uint64_t bytes) override;
  void Finished(const CompressionOutcome& outcome) override;

 private:
  // A call of the second pass, held until its input is coded: an input
  // leaves the list when its bytes are in the payload, and its step text
  // and bar steps come just before.
  struct Held {
    int32_t index;
    bool text;  // the step text, else a bar step of `bytes`
    uint64_t bytes;
  };

  void StepText(const std::string& text);
  void ShowHeldOf(int32_t index, uint64_t bytes);

  ProgressDisplay& display_;
  ProcessingList& list_;
  std::string separator_;
  std::deque<Held> held_;
};

class LiteralExtractionDisplay : public ExtractionObserver {
 public:
  LiteralExtractionDisplay(ProgressDisplay& display, ProcessingList& list) : display_(display), list_(list) {}

  // Around the archives of one run.
  void RunStarted();
  void RunFinished(int64_t milliseconds);

  void Opened(const std::string& archivePath, int64_t archiveSize) override;
  void Step(ExtractionStep step) override;
  void HeaderBytes(int64_t bytes) override;
  void HeaderRead(const ArchiveHeader& header, int64_t payloadBytes) override;
  bool WantsCodeBits() const override { return true; }
  void FileBegins(int32_t index, uint64_t bit) override;
  void PayloadDone() override;
  void Committed() override;

 private:
  // The payload is read in blocks of 65,536 bytes, each moving the bar, and
  // decoded block by block: a file begins (when the one before it is
  // complete) after the read of the block holding that one's last bit.
  void ReadBlocksThrough(int64_t block);

  ProgressDisplay& display_;
  ProcessingList& list_;
  std::vector<std::string> names_;
  bool hasPayload_ = false;  // no tree: every file empty, the payload not read
  int64_t payloadBytes_ = 0;
  int64_t blocksRead_ = 0;
};

}  // namespace vkz
