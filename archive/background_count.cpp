/*
 * Counts byte values in place, or on a worker thread that drains a ring of four fixed slots in
 * turn. Add copies into the slot being filled; a full slot is marked under lock_ and handed over,
 * and the caller blocks until the next slot in the ring is free. The worker takes slots in the
 * same order, counts outside the lock and frees each one. Total hands over a partly filled slot,
 * then sets finishing_ and joins, so counts_ is read only once the worker has stopped.
 */
#include "archive/background_count.h"

#include <algorithm>
#include <cstring>
#include <system_error>

#include "core/byte_count.h"

namespace vkz {

BackgroundCount::BackgroundCount(uint64_t expectedBytes, uint64_t threadFrom)
    : threaded_(expectedBytes >= threadFrom) {
  if (!threaded_) return;
  for (Slot& slot : slots_) slot.bytes.reset(new uint8_t[kSlotSize]);
  try {
    worker_ = std::thread([this] { Work(); });
  } catch (const std::system_error&) {
    // Add then counts in place, and the slot buffers go unused.
    threaded_ = false;  // no thread to be had: count in place
  }
}

BackgroundCount::~BackgroundCount() {
  // Not joinable when counting was done in place, or after Total has joined.
  if (!worker_.joinable()) return;
  {
    std::lock_guard<std::mutex> guard(lock_);
    finishing_ = true;
  }
  changed_.notify_all();
  worker_.join();
}

void BackgroundCount::Add(const uint8_t* data, size_t size) {
  if (!threaded_) {
    CountBytes(data, size, counts_.data());
    return;
  }
  while (size > 0) {
    Slot& slot = slots_[filling_];
    const size_t take = std::min(size, kSlotSize - slot.fill);
    std::memcpy(slot.bytes.get() + slot.fill, data, take);
    slot.fill += take;
    data += take;
    size -= take;
    if (slot.fill == kSlotSize) HandOver();
  }
}

// Gives the filling slot to the thread and waits until the next one is free.
void BackgroundCount::HandOver() {
  std::unique_lock<std::mutex> guard(lock_);
  slots_[filling_].full = true;
  changed_.notify_all();
  filling_ = (filling_ + 1) % kSlots;
  // With four slots the caller runs at most four slots ahead of the worker.
  changed_.wait(guard, [this] { return !slots_[filling_].full; });
}

void BackgroundCount::Work() {
  int next = 0;
  std::unique_lock<std::mutex> guard(lock_);
  for (;;) {
    changed_.wait(guard, [&] { return slots_[next].full || finishing_; });
    // Woken by finishing_ with the next slot empty: every slot handed over has been counted.
    if (!slots_[next].full) return;
    // Unlocked while counting, so that Add can fill another slot meanwhile; only this thread
    // writes counts_ while threaded.
    guard.unlock();
    CountBytes(slots_[next].bytes.get(), slots_[next].fill, counts_.data());
    guard.lock();
    slots_[next].fill = 0;
    slots_[next].full = false;
    changed_.notify_all();
    next = (next + 1) % kSlots;
  }
}

const BackgroundCount::Counts& BackgroundCount::Total() {
  if (!worker_.joinable()) return counts_;
  if (slots_[filling_].fill > 0) HandOver();
  {
    std::lock_guard<std::mutex> guard(lock_);
    finishing_ = true;
  }
  changed_.notify_all();
  worker_.join();
  return counts_;
}

}  // namespace vkz
