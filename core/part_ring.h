#pragma once
// A fixed ring of parts: the calling thread fills them in order and submits
// them, the workers process them, and the calling thread collects them in the
// order it submitted them. A part is collected only when its slot is needed
// again or at the end, so when the calling thread does what (reading,
// writing, showing) depends on the ring's size alone, never on the number of
// workers or on their timing.
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/worker_pool.h"

namespace vkz {

template <class Part>
class PartRing {
 public:
  using Collect = std::function<void(Part&)>;

  PartRing(WorkerPool& pool, std::vector<std::unique_ptr<Part>> parts, Collect collect)
      : pool_(pool), parts_(std::move(parts)), collect_(std::move(collect)) {}
  PartRing(const PartRing&) = delete;
  PartRing& operator=(const PartRing&) = delete;
  ~PartRing() {
    for (Part* part : inFlight_) pool_.Withdraw(*part);
  }

  // The next slot in turn, free: a part still in flight there is collected first.
  Part& Next() {
    Part& part = *parts_[next_];
    next_ = (next_ + 1) % parts_.size();
    if (!inFlight_.empty() && inFlight_.front() == &part) CollectOldest();
    return part;
  }

  void Submit(Part& part) {
    pool_.Submit(part);
    inFlight_.push_back(&part);
  }

  // Collects every part in flight, oldest first.
  void Finish() {
    while (!inFlight_.empty()) CollectOldest();
  }

  size_t Size() const { return parts_.size(); }

 private:
  void CollectOldest() {
    Part& part = *inFlight_.front();
    inFlight_.pop_front();
    pool_.Wait(part);  // what a worker threw surfaces here, on the calling thread
    collect_(part);
  }

  WorkerPool& pool_;
  std::vector<std::unique_ptr<Part>> parts_;
  Collect collect_;
  size_t next_ = 0;
  std::deque<Part*> inFlight_;
};

}  // namespace vkz
