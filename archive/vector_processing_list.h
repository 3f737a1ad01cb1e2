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
  // The total of the entries from each index to the end, from the size texts
  // (which never change) read once; above INT32_MAX when some text is no valid
  // number or the sum does not fit. A run removes entries one by one and asks
  // for the total after each: this keeps every ask constant-time.
  std::vector<int64_t> totalFrom_;
  size_t first_ = 0;
  std::string totalText_ = "0 KB";
};

}  // namespace vkz
