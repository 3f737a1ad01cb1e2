#pragma once
// A processing list without a window: for the command-line tool, the tests and
// the fuzz targets.
#include <string>
#include <vector>

#include "archive/run_interfaces.h"
#include "archive/total_size.h"

namespace vkz {

class VectorProcessingList : public ProcessingList {
 public:
  VectorProcessingList() = default;
  explicit VectorProcessingList(std::vector<ListEntry> entries) : entries(std::move(entries)) {}

  int Count() const override { return static_cast<int>(entries.size()); }
  ListEntry Entry(int index) const override { return entries.at(index); }
  void RemoveFirst() override { entries.erase(entries.begin()); }
  void UpdateTotalSize() override {
    std::vector<std::string> sizeTexts;
    for (const ListEntry& entry : entries) sizeTexts.push_back(entry.sizeText);
    totalText = KilobyteText(TotalKilobytes(sizeTexts));  // unchanged when that throws
  }
  std::string TotalSizeText() const override { return totalText; }

  std::vector<ListEntry> entries;
  std::string totalText = "0 KB";
};

}  // namespace vkz
