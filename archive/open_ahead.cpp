/*
 * Cycles kBatchesAhead batch tasks through the pool: batch b lives in slot b mod kBatchesAhead,
 * and taking the first input of batch b resubmits the freed slot of batch b-1 for batch
 * b-1+kBatchesAhead, then waits for b.
 */
#include "archive/open_ahead.h"

#include <algorithm>
#include <utility>

namespace vkz {

void OpenAhead::Batch::Run() {
  for (size_t k = 0; k < count; ++k) {
    try {
      (*prepare)(first + k, prepared[k]);
    } catch (...) {
      // Kept, not thrown, so a worker's failure surfaces only when Take reaches that input.
      prepared[k].error = std::current_exception();
    }
  }
}

OpenAhead::OpenAhead(size_t inputs, Prepare prepare, WorkerPool& pool)
    : inputs_(inputs), prepare_(std::move(prepare)), pool_(pool), batches_(new Batch[kBatchesAhead]) {
  for (size_t batch = 0; batch < kBatchesAhead; ++batch) Submit(batch);
}

OpenAhead::~OpenAhead() {
  for (size_t k = 0; k < kBatchesAhead; ++k) pool_.Withdraw(batches_[k]);
}

void OpenAhead::Submit(size_t batch) {
  const size_t first = batch * kBatch;
  if (first >= inputs_) return;
  Batch& task = batches_[batch % kBatchesAhead];
  task.prepare = &prepare_;
  task.first = first;
  task.count = std::min(kBatch, inputs_ - first);
  pool_.Submit(task);
}

OpenAhead::Prepared OpenAhead::Take(size_t input) {
  const size_t batch = input / kBatch;
  Batch& task = batches_[batch % kBatchesAhead];
  if (input % kBatch == 0) {
    // The batch before is wholly taken: its task prepares the next one out.
    if (batch > 0) Submit(batch - 1 + kBatchesAhead);
    pool_.Wait(task);
  }
  // The exchange moves the file out and leaves the slot empty for its next batch.
  Prepared taken = std::exchange(task.prepared[input % kBatch], Prepared{});
  if (taken.error) std::rethrow_exception(taken.error);
  return taken;
}

}  // namespace vkz
