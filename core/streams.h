#pragma once
// The coder reads and writes through these so that it never depends on where
// the bytes live (a file, memory in the tests, a pipe in the command-line tool).
#include <cstddef>
#include <cstdint>

namespace vkz {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Delivers up to `capacity` bytes; 0 means the end (a failed read also ends it).
  virtual size_t Read(uint8_t* buffer, size_t capacity) = 0;
};

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Writes all `size` bytes or throws.
  virtual void Write(const uint8_t* data, size_t size) = 0;
};

}  // namespace vkz
