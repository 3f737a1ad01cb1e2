#pragma once
// Streams over memory, for the tests, the benchmarks and the fuzz targets.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/streams.h"

namespace vkz {

class MemorySource : public ByteSource {
 public:
  MemorySource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  explicit MemorySource(const std::vector<uint8_t>& bytes) : MemorySource(bytes.data(), bytes.size()) {}
  size_t Read(uint8_t* buffer, size_t capacity) override {
    const size_t n = std::min(capacity, size_ - offset_);
    if (n > 0) std::memcpy(buffer, data_ + offset_, n);
    offset_ += n;
    return n;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t offset_ = 0;
};

class VectorSink : public ByteSink {
 public:
  void Write(const uint8_t* data, size_t size) override {
    bytes.insert(bytes.end(), data, data + size);
    writes.push_back(size);
  }
  std::vector<uint8_t> bytes;
  std::vector<size_t> writes;  // the size of every Write, to check block sizes
};

}  // namespace vkz
