/*
 * Passes the engine's events on to a TerminalDisplay. Each start sets the state text and the byte
 * total, each block read adds to the bar, and each file reached becomes the step text.
 */
#include "cli/run_progress.h"

#include "archive/display_texts.h"
#include "archive/format.h"

namespace vkz::cli {

void CompressionProgress::Started(const std::string& archivePath, int64_t totalBytes) {
  // Every byte is read twice: counted, then coded.
  display_.Begin(CompressingStateText(BareFileName(archivePath)), 2 * totalBytes);
  display_.SetStep(kCountingFilesStepText);
}

void CompressionProgress::InputRead(int, int32_t, uint64_t bytes) { display_.AddBytes(static_cast<int64_t>(bytes)); }

void CompressionProgress::InputCounted(int32_t index) {
  display_.SetStep(CountedFileStepText(std::string(inputs_.StoredName(static_cast<size_t>(index)))));
}

void CompressionProgress::InputStarted(int32_t index) {
  display_.SetStep(CodingFileStepText(std::string(inputs_.StoredName(static_cast<size_t>(index)))));
}

void ExtractionProgress::Opened(const std::string& archivePath, int64_t archiveSize) {
  display_.Begin(ExtractingArchiveStateText(BareFileName(archivePath)), archiveSize);
  display_.SetStep(kReadingHeaderStepText);
}

// Keeps the header's names by pointer, so FileBegins must come after HeaderRead. at() throws when
// an index lies outside the names.
void ExtractionProgress::HeaderRead(const ArchiveHeader& header, int64_t) { names_ = &header.storedNames; }

void ExtractionProgress::FileBegins(int32_t index, uint64_t) {
  display_.SetStep(WritingFileStepText(std::string(names_->at(static_cast<size_t>(index)))));
}

}  // namespace vkz::cli
