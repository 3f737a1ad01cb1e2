#include "archive/literal_display.h"

#include "archive/display_texts.h"
#include "archive/format.h"
#include "archive/progress_range.h"
#include "archive/total_size.h"
#include "core/errors.h"

namespace vkz {

void LiteralCompressionDisplay::StepText(const std::string& text) {
  display_.SetStepText(text);
  display_.Repaint();
}

void LiteralCompressionDisplay::Started(const std::string& archivePath, int64_t /*totalBytes*/) {
  display_.SetStepText(kInitialisingStepText);
  display_.SetStateText(CompressingStateText(ToShortString(BareFileName(archivePath))));
  // The range comes from the total the list shows, in KB.
  const int64_t totalKb = KilobytesOfTotalText(list_.TotalSizeText());
  display_.SetMinimum(0);
  display_.SetPosition(display_.Minimum());
  display_.SetMaximum(static_cast<int32_t>(CompressionBarMaximum(totalKb)));
  display_.Repaint();
}

void LiteralCompressionDisplay::Step(CompressionStep step) {
  switch (step) {
    case CompressionStep::CountingFiles:
      Advance(display_, kStepAmount);
      StepText(kCountingFilesStepText);
      break;
    case CompressionStep::ArchiveCreated: Advance(display_, kStepAmount); break;
    case CompressionStep::BuildingTree:
      Advance(display_, kStepAmount);
      StepText(kBuildingTreeStepText);
      break;
    case CompressionStep::DerivingCode:
      Advance(display_, kStepAmount);
      StepText(kDerivingCodeStepText);
      break;
    case CompressionStep::WritingCounts:
      Advance(display_, kStepAmount);
      StepText(kWritingHeaderStepText);
      break;
    case CompressionStep::Done: StepText(kCompressionDoneStepText); break;
  }
}

void LiteralCompressionDisplay::InputRead(int pass, int32_t index, uint64_t bytes) {
  if (pass == 1)
    Advance(display_, static_cast<int64_t>(bytes));
  else
    held_.push_back({index, false, bytes});
}

// The first pass shows each file once it has been counted; the list is whole.
void LiteralCompressionDisplay::InputCounted(int32_t index) { StepText(CountedFileStepText(list_.Name(index))); }

void LiteralCompressionDisplay::InputStarted(int32_t index) { held_.push_back({index, true, 0}); }

// The calls held for inputs up to `index`, the bar steps of `index` itself
// up to the read that brought its `bytes`-th byte. The input shown is the
// first one listed: those before it have left.
void LiteralCompressionDisplay::ShowHeldOf(int32_t index, uint64_t bytes) {
  uint64_t read = 0;
  for (; !held_.empty() && held_.front().index <= index; held_.pop_front()) {
    const Held& held = held_.front();
    if (held.text) {
      StepText(CodingFileStepText(list_.Name(0)));
    } else if (held.index < index || read < bytes) {
      Advance(display_, static_cast<int64_t>(held.bytes));
      read += held.bytes;
    }
  }
}

void LiteralCompressionDisplay::InputCoded(int32_t index) {
  ShowHeldOf(index, UINT64_MAX);
  list_.RemoveFirst();
  list_.UpdateTotalSize();
}

// The run stopped in `index`: its step text and reads as far as it got stay
// on the display, with it and the inputs after it still listed.
void LiteralCompressionDisplay::Stopped(int32_t index, uint64_t bytes) {
  ShowHeldOf(index, bytes);
  held_.clear();
}

std::string StatisticsMessageOf(const CompressionOutcome& outcome, const std::string& decimalSeparator) {
  CompressionFigures figures;
  figures.timeText = CompressionTimeText(outcome.milliseconds);
  figures.ratio = outcome.ratio;
  figures.totalInput = outcome.totalInput;
  figures.outputSize = outcome.outputSize;
  figures.averageBits = outcome.averageBits;
  figures.entropy = outcome.entropy;
  return StatisticsMessage(figures, decimalSeparator);
}

void LiteralCompressionDisplay::Finished(const CompressionOutcome& outcome) {
  display_.SetPosition(display_.Maximum());
  const std::string message = StatisticsMessageOf(outcome, separator_);
  display_.SetStepText(kCompressionEndStepText);
  display_.SetStateText(kIdleStateText);
  display_.EnableMainWindow();
  display_.ShowMessage(message);
  display_.SetMinimum(0);
  display_.SetPosition(display_.Minimum());
}

void LiteralExtractionDisplay::RunStarted() {
  display_.SetStateText(kExtractingStateText);
  display_.SetStepText(kInitialisingStepText);
  display_.Repaint();
}

void LiteralExtractionDisplay::RunFinished(int64_t milliseconds) {
  display_.SetPosition(display_.Maximum());
  const std::string timeText = ExtractionTimeText(milliseconds);
  display_.SetStateText(kIdleStateText);
  display_.SetStepText(kExtractionEndStepText);
  display_.EnableMainWindow();
  display_.ShowMessage(ExtractionMessage(timeText));
  display_.SetMinimum(0);
  display_.SetPosition(display_.Minimum());
}

// The archive being unpacked is the first one listed.
void LiteralExtractionDisplay::Opened(const std::string& /*archivePath*/, int64_t archiveSize) {
  display_.SetStateText(ExtractingArchiveStateText(list_.Name(0)));
  display_.Repaint();
  display_.SetMinimum(0);
  display_.SetPosition(display_.Minimum());
  display_.SetMaximum(CheckedAdd32(archiveSize, kTreeStepsRange));
}

void LiteralExtractionDisplay::Step(ExtractionStep step) {
  switch (step) {
    case ExtractionStep::HeaderBegins:
      display_.SetStepText(kReadingHeaderStepText);
      display_.Repaint();
      break;
    case ExtractionStep::BuildingTree:
      display_.SetStepText(kBuildingTreeStepText);
      display_.Repaint();
      break;
    case ExtractionStep::TreeFilled:
    case ExtractionStep::TreeBuilt: Advance(display_, kTreeStepAmount); break;
    case ExtractionStep::Done: break;
  }
}

void LiteralExtractionDisplay::HeaderBytes(int64_t bytes) { Advance(display_, bytes); }

void LiteralExtractionDisplay::HeaderRead(const ArchiveHeader& header, int64_t payloadBytes) {
  names_.clear();
  for (size_t i = 0; i < header.storedNames.size(); ++i) names_.emplace_back(header.storedNames[i]);
  hasPayload_ = false;
  for (int32_t count : header.freqTable) hasPayload_ |= count > 0;
  payloadBytes_ = payloadBytes;
  blocksRead_ = 0;
}

void LiteralExtractionDisplay::ReadBlocksThrough(int64_t block) {
  for (; blocksRead_ <= block; ++blocksRead_) {
    const int64_t left = payloadBytes_ - blocksRead_ * static_cast<int64_t>(kBlockSize);
    Advance(display_, left < static_cast<int64_t>(kBlockSize) ? left : static_cast<int64_t>(kBlockSize));
  }
}

void LiteralExtractionDisplay::FileBegins(int32_t index, uint64_t bit) {
  // The files before it hold `bit` code bits; the last of them is in block
  // (bit - 1) / 8 / 65,536. None: it begins before the first read.
  if (hasPayload_ && bit > 0) ReadBlocksThrough(static_cast<int64_t>((bit - 1) / 8 / kBlockSize));
  display_.SetStepText(WritingFileStepText(names_.at(static_cast<size_t>(index))));
  display_.Repaint();
}

// The rest of the payload is read and ignored, to the read that finds its end.
void LiteralExtractionDisplay::PayloadDone() {
  if (!hasPayload_) return;
  const int64_t blocks = (payloadBytes_ + static_cast<int64_t>(kBlockSize) - 1) / static_cast<int64_t>(kBlockSize);
  ReadBlocksThrough(blocks - 1);
  Advance(display_, 0);
}

void LiteralExtractionDisplay::Committed() {
  display_.SetStepText(kExtractionDoneStepText);
  display_.Repaint();
  list_.RemoveFirst();
  list_.UpdateTotalSize();
}

}  // namespace vkz
