#pragma once
// Streams over memory, for the tests, the benchmarks and the fuzz targets.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "core/streams.h"

namespace vkz::test {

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

// Delivers its bytes in reads whose sizes cycle through `pieces` (never more
// than asked), and records every read as (capacity asked, bytes delivered):
// block boundaries are where a streaming coder goes wrong.
class ChoppedSource : public ByteSource {
 public:
  ChoppedSource(const std::vector<uint8_t>& data, std::vector<size_t> pieces)
      : data_(data), pieces_(std::move(pieces)) {}
  size_t Read(uint8_t* buffer, size_t capacity) override {
    const size_t n = std::min({capacity, pieces_[turn_++ % pieces_.size()], data_.size() - offset_});
    std::copy_n(data_.data() + offset_, n, buffer);
    offset_ += n;
    reads.emplace_back(capacity, n);
    return n;
  }
  std::vector<std::pair<size_t, size_t>> reads;

 private:
  const std::vector<uint8_t>& data_;
  std::vector<size_t> pieces_;
  size_t turn_ = 0;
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

}  // namespace vkz::test
