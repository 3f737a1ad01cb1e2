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

 private:
  // Longest code the bit buffer takes in one step: at most 7 bits wait in it
  // after a flush, so 7 + 56 bits still fit in 64.
  static constexpr int kDirectBits = 56;
  // Codes up to this long let four codes be joined into one step
  // once their lengths are checked to fit.
  static constexpr int kGroupBits = 28;

  void EncodeGrouped(const uint8_t* data, size_t size);
  void EncodeSingle(const uint8_t* data, size_t size);
  void EncodeLong(const uint8_t* data, size_t size);
  void Put(uint64_t bits, unsigned length) {
    pending_ = (pending_ << length) | bits;
    pendingBits_ += length;
  }
  void Flush();
  void EmitFullBlock();

  const CodeTable& codes_;
  ByteSink& out_;
  std::array<uint64_t, 256> bits_{};
  std::array<uint64_t, 256> lengths_{};
  int longest_ = 0;
  // Right-aligned bits not yet stored; older bits above them are already in
  // the buffer and simply shift out.
  uint64_t pending_ = 0;
  unsigned pendingBits_ = 0;
  // One block plus room for the 8-byte stores that run past its end.
  std::unique_ptr<uint8_t[]> buffer_;
  size_t fill_ = 0;
};

}  // namespace vkz
