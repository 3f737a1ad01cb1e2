#include "archive/vector_processing_list.h"

#include <algorithm>

#include "archive/total_size.h"
#include "core/errors.h"

namespace vkz {

VectorProcessingList::VectorProcessingList(std::vector<ListEntry> entries)
    : entries_(std::move(entries)), totalFrom_(entries_.size() + 1, 0) {
  constexpr int64_t kTooLarge = int64_t{INT32_MAX} + 1;
  for (size_t i = entries_.size(); i-- > 0;) {
    int64_t kilobytes = kTooLarge;
    try {
      kilobytes = TotalKilobytes({entries_[i].sizeText});
    } catch (const VkzError&) {
      // Counted as too large: UpdateTotalSize lets the rule raise its error.
    }
    totalFrom_[i] = std::min(kTooLarge, kilobytes + totalFrom_[i + 1]);
  }
}

void VectorProcessingList::RemoveFirst() {
  if (first_ < entries_.size()) ++first_;
}

void VectorProcessingList::UpdateTotalSize() {
  int64_t total = totalFrom_[first_];
  if (total > INT32_MAX) {
    // Let the rule itself raise the error that comes first in list order.
    std::vector<std::string> sizeTexts;
    for (size_t i = first_; i < entries_.size(); ++i) sizeTexts.push_back(entries_[i].sizeText);
    total = TotalKilobytes(sizeTexts);
  }
  totalText_ = KilobyteText(static_cast<int32_t>(total));
}

}  // namespace vkz
