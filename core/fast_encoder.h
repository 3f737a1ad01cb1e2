#pragma once
// Packs the payload from a per-byte table of (code bits, length) through a
// 64-bit bit buffer. It writes exactly the bits, and calls the sink with
// exactly the block sizes, of the character-by-character reference packer.
//
// Threads code parts of the input each on their own (FastPartWriter), from
// bit 0 of a buffer of their own; the stream writer then appends each part's
// bits where the part before it ended (FastPayloadWriter::Append), so the
// payload is the one a single writer would have made.
#include <array>
#include <cstdint>
#include <memory>

#include "core/huffman.h"
#include "core/streams.h"

namespace vkz {

// The per-byte tables of a code, read by every thread that codes with it.
class FastCode {
 public:
  // `codes` must outlive this.
  explicit FastCode(const CodeTable& codes);
  FastCode(const FastCode&) = delete;
  FastCode& operator=(const FastCode&) = delete;

  unsigned Longest() const { return longest_; }
  bool HasCode(uint8_t value) const { return !codes_[value].empty(); }

  // Longest code the bit buffer takes in one step: at most 7 bits wait in it
  // after a flush, so 7 + 56 bits still fit in 64.
  static constexpr unsigned kDirectBits = 56;
  // Codes up to this long let four codes be joined into one step once their
  // lengths are checked to fit.
  static constexpr unsigned kGroupBits = 28;

 private:
  friend class FastPayloadWriter;
  friend class FastPartWriter;

  const CodeTable& codes_;
  std::array<uint64_t, 256> bits_{};
  std::array<uint64_t, 256> lengths_{};
  std::array<uint64_t, 256> packed_{};
  unsigned longest_ = 0;
};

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
  // `code` must outlive the writer.
  FastPayloadWriter(const FastCode& code, ByteSink& out);
  FastPayloadWriter(const FastPayloadWriter&) = delete;
  FastPayloadWriter& operator=(const FastPayloadWriter&) = delete;

  // May be called any number of times: bits run on across calls, as they run
  // on across the files of an archive.
  void Encode(const uint8_t* data, size_t size);
  // Appends the first `bits` bits of `packed` (most significant bit first,
  // as FastPartWriter leaves them, with 8 readable bytes past the last bit),
  // as if the bytes they code had been coded here.
  void Append(const uint8_t* packed, uint64_t bits);
  // Writes what is buffered plus the byte being filled, always (B = 0 gives one 0x00).
  void Finish();

 private:
  void AppendWithinBlock(const uint8_t* packed, uint64_t bits);

  std::unique_ptr<FastCode> ownCode_;
  const FastCode& code_;
  ByteSink& out_;
  PackState state_;
  // One block plus room for the 8-byte stores that run past its end.
  std::unique_ptr<uint8_t[]> buffer_;
};

// Codes bytes into memory from bit 0, for FastPayloadWriter::Append.
class FastPartWriter {
 public:
  // The buffer a part of `bytes` input bytes needs at most.
  static size_t Capacity(const FastCode& code, size_t bytes);

  // `buffer` holds Capacity() bytes for all the bytes coded into it.
  FastPartWriter(const FastCode& code, uint8_t* buffer) : code_(code), buffer_(buffer) {}

  void Encode(const uint8_t* data, size_t size);
  // Codes as Encode does and adds the count of each byte value to `counts`,
  // in the same sweep over the bytes.
  void EncodeCounted(const uint8_t* data, size_t size, uint64_t counts[256]);
  // The bits coded so far; they and 8 more bytes are readable in the buffer.
  uint64_t Bits() const { return 8 * uint64_t{state_.fill} + state_.pendingBits; }

 private:
  const FastCode& code_;
  uint8_t* buffer_;
  PackState state_;
};

}  // namespace vkz
