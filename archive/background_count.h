#pragma once
// Counts the bytes of a large output on a thread of its own. Counting every
// decoded byte costs about half of what decoding it costs; beside the decoder
// it costs the decoding thread only a copy into a waiting block.
#include <array>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

namespace vkz {

class BackgroundCount {
 public:
  using Counts = std::array<uint64_t, 256>;

  // Below `threadFrom` bytes in all, counting is done in place: a thread
  // would cost more than it saves.
  explicit BackgroundCount(uint64_t expectedBytes, uint64_t threadFrom = uint64_t{4} << 20);
  ~BackgroundCount();
  BackgroundCount(const BackgroundCount&) = delete;
  BackgroundCount& operator=(const BackgroundCount&) = delete;

  void Add(const uint8_t* data, size_t size);
  // The counts of everything added; waits for the thread to catch up.
  const Counts& Total();

 private:
  static constexpr int kSlots = 4;
  static constexpr size_t kSlotSize = 131072;

  struct Slot {
    std::unique_ptr<uint8_t[]> bytes;
    size_t fill = 0;
    bool full = false;  // handed to the thread, under lock_
  };

  void HandOver();
  void Work();

  Counts counts_{};
  bool threaded_;
  Slot slots_[kSlots];
  int filling_ = 0;  // the slot the decoding thread copies into
  std::mutex lock_;
  std::condition_variable changed_;
  bool finishing_ = false;
  std::thread worker_;
};

}  // namespace vkz
