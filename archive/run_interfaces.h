#pragma once
// What a compression or extraction run needs from the world around it. The
// main window implements both with its widgets; the command-line tool and the
// tests implement them too. The runs hold the caller's thread from start to
// end, so none of these need to be thread-safe.
#include <cstdint>
#include <string>

#include "core/progress_bar.h"

namespace vkz {

// The progress display: state text, step text and bar. The bar clamps as
// ProgressBar says.
class ProgressDisplay : public ProgressBar {
 public:
  virtual void SetStateText(const std::string& text) = 0;
  virtual void SetStepText(const std::string& text) = 0;
  // Makes the new texts visible now: the run does not return to an event loop.
  virtual void Repaint() = 0;
  // A run ends by making sure the window that started it takes input again.
  virtual void EnableMainWindow() = 0;
  // The final message (statistics); returns when the user has closed it.
  virtual void ShowMessage(const std::string& text) = 0;
};

struct ListEntry {
  std::string name;      // "Nama": the file's own name
  std::string sizeText;  // "Ukuran": e.g. "1.234 KB"
  std::string path;      // "Alamat": the whole path
};

// The list of files to process. Runs consume it from the top.
class ProcessingList {
 public:
  virtual ~ProcessingList() = default;
  virtual int Count() const = 0;
  virtual ListEntry Entry(int index) const = 0;
  // The entry's name alone: the step texts name a file at every step.
  virtual std::string Name(int index) const { return Entry(index).name; }
  virtual void RemoveFirst() = 0;
  // Recomputes the total from the size texts and shows it as "<total> KB".
  virtual void UpdateTotalSize() = 0;
  // The total as last shown, e.g. "37 KB".
  virtual std::string TotalSizeText() const = 0;
};

}  // namespace vkz
