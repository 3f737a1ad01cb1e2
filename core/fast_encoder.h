#pragma once
// Packs the payload from a per-byte table of (code bits, length) through a
// 64-bit bit buffer. It writes exactly the bits, and calls the sink with
// exactly the block sizes, of the character-by-character reference packer.
#include <array>
#include <cstdint>
#include <memory>

#include "core/huffman.h"
#include "core/streams.h"

namespace vkz {

// The packer's state between calls: what Encode works on in registers.
struct PackState {
  // Right-aligned bits not yet stored; older bits above them are already in
  // the buffer and simply shift out.
  uint64_t pending = 0;
  unsigned pendingBits = 0;
  size_t fill = 0;  // complete bytes in the buffer
};

class FastPayloadWriter {
 public:
  FastPayloadWriter(const CodeTable& codes, ByteSink& out);
  FastPayloadWriter(const FastPayloadWriter&) = delete;
  FastPayloadWriter& operator=(const FastPayloadWriter&) = delete;

  // May be called any number of times: bits run on across calls, as they run
  // on across the files of an archive.
  void Encode(const uint8_t* data, size_t size);
  // Writes what is buffered plus the byte being filled, always (B = 0 gives one 0x00).
  void Finish();

  // Longest code the bit buffer takes in one step: at most 7 bits wait in it
  // after a flush, so 7 + 56 bits still fit in 64.
  static constexpr unsigned kDirectBits = 56;
  // Codes up to this long let four codes be joined into one step once their
  // lengths are checked to fit.
  static constexpr unsigned kGroupBits = 28;

 private:
  void EncodeLong(const uint8_t* data, size_t size);

  const CodeTable& codes_;
  ByteSink& out_;
  std::array<uint64_t, 256> bits_{};
  std::array<uint64_t, 256> lengths_{};
  std::array<uint64_t, 256> packed_{};
  unsigned longest_ = 0;
  PackState state_;
  // One block plus room for the 8-byte stores that run past its end.
  std::unique_ptr<uint8_t[]> buffer_;
};

}  // namespace vkz
