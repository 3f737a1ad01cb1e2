#include "archive/run_state.h"

#include "archive/display_texts.h"
#include "archive/engine.h"
#include "archive/error_texts.h"
#include "archive/format.h"
#include "archive/literal_display.h"
#include "archive/total_size.h"
#include "core/errors.h"

namespace vkz {

void RunState::Encode(const std::string& chosenName, const std::string& decimalSeparator) {
  // An archive of no file would be unreadable: its last file index is -1.
  if (list_.Count() == 0) throw VkzError(kNothingToCompress);
  // The bar's range is taken from the total the list shows.
  if (KilobytesOfTotalText(list_.TotalSizeText()) >= kTotalLimitKb) throw VkzError(TotalTooLargeText());
  CompressionRequest request;
  request.archivePath = HasExtension(chosenName, "vkz") ? chosenName : chosenName + ".vkz";
  for (int i = 0; i < list_.Count(); ++i) {
    const std::string path = list_.Entry(i).path;
    request.inputs.Add(path, BareFileName(path));
  }
  request.workers = workerCount;
  request.cacheBytes = cacheBytes;
  LiteralCompressionDisplay display(display_, list_, decimalSeparator);
  Compress(request, files_, clock_, display);
}

void RunState::Decode() {
  // Before the first busy text, so that a refusal leaves the display as it
  // was. Never opened unless regular: a FIFO would block the run for good.
  for (int i = 0; i < list_.Count(); ++i) {
    const std::string path = list_.Entry(i).path;
    const FileKind kind = files_.Stat(path).kind;
    if (kind == FileKind::Folder || kind == FileKind::Other)
      throw VkzError(ErrorKind::Open, NotRegularFileText(path), path);
  }
  const double startTime = clock_.TimeOfDay();
  LiteralExtractionDisplay display(display_, list_);
  display.RunStarted();
  while (list_.Count() > 0) {
    ExtractionRequest request;
    request.archivePath = list_.Entry(0).path;
    request.targetDir = targetDir;
    request.workers = workerCount;
    Extract(request, files_, display);
  }
  display.RunFinished(ElapsedMilliseconds(startTime, clock_.TimeOfDay()));
}

}  // namespace vkz
