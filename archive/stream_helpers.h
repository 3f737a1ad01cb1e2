#pragma once
#include <cstdint>

#include "core/progress_bar.h"
#include "core/streams.h"

namespace vkz {

// Reads exactly `size` bytes or raises "Stream read error".
void ReadExact(ByteSource& in, uint8_t* buffer, size_t size);

// Counts what passes through it and, given a bar, advances the bar by every
// read, the final empty one included.
class MeteredSource : public ByteSource {
 public:
  explicit MeteredSource(ByteSource& in, ProgressBar* bar = nullptr) : in_(in), bar_(bar) {}
  size_t Read(uint8_t* buffer, size_t capacity) override {
    const size_t n = in_.Read(buffer, capacity);
    bytesRead_ += n;
    if (bar_ != nullptr) Advance(*bar_, static_cast<int64_t>(n));
    return n;
  }
  uint64_t BytesRead() const { return bytesRead_; }

 private:
  ByteSource& in_;
  ProgressBar* bar_;
  uint64_t bytesRead_ = 0;
};

}  // namespace vkz
