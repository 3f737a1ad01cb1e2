#include "archive/vector_processing_list.h"

#include "archive/total_size.h"
#include "core/errors.h"

namespace vkz {

VectorProcessingList::VectorProcessingList(std::vector<ListEntry> entries) : entries_(std::move(entries)) {
  for (const ListEntry& entry : entries_) {
    try {
      kilobytes_.push_back(TotalKilobytes({entry.sizeText}));
    } catch (const VkzError&) {
      kilobytes_.push_back(-1);
    }
  }
}

void VectorProcessingList::RemoveFirst() {
  if (first_ < entries_.size()) ++first_;
}

void VectorProcessingList::UpdateTotalSize() {
  int64_t total = 0;
  for (size_t i = first_; i < entries_.size() && total <= INT32_MAX; ++i)
    total = kilobytes_[i] < 0 ? int64_t{INT32_MAX} + 1 : total + kilobytes_[i];
  if (total > INT32_MAX) {
    // Let the rule itself raise the error that comes first in list order.
    std::vector<std::string> sizeTexts;
    for (size_t i = first_; i < entries_.size(); ++i) sizeTexts.push_back(entries_[i].sizeText);
    total = TotalKilobytes(sizeTexts);
  }
  totalText_ = KilobyteText(static_cast<int32_t>(total));
}

}  // namespace vkz
