#pragma once
// A processing list without a window: for the command-line tool, the tests and
// the fuzz targets.
#include <cstdint>
#include <string>
#include <vector>

#include "archive/run_interfaces.h"

namespace vkz {

class VectorProcessingList : public ProcessingList {
 public:
  explicit VectorProcessingList(std::vector<ListEntry> entries = {});

  int Count() const override { return static_cast<int>(entries_.size() - first_); }
  ListEntry Entry(int index) const override { return entries_.at(first_ + static_cast<size_t>(index)); }
  void RemoveFirst() override;
  // The total of the entries left, by the rule of TotalKilobytes. The text
  // stays as it was when that raises an error.
  void UpdateTotalSize() override;
  std::string TotalSizeText() const override { return totalText_; }

 private:
  std::vector<ListEntry> entries_;
  // Each entry's kilobytes, read once from its size text (which never
  // changes), or -1 when the text is no valid number: a run that removes
  // thousands of entries one by one then recomputes without parsing again.
  std::vector<int64_t> kilobytes_;
  size_t first_ = 0;
  std::string totalText_ = "0 KB";
};

}  // namespace vkz
