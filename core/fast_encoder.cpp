#include "core/fast_encoder.h"

#include <algorithm>
#include <cstring>

#include "core/fast_bits.h"

namespace vkz {

FastPayloadWriter::FastPayloadWriter(const CodeTable& codes, ByteSink& out)
    : codes_(codes), out_(out), buffer_(new uint8_t[kBlockSize + 16]()) {
  for (int v = 0; v < 256; ++v) {
    const std::string& code = codes[v];
    longest_ = std::max(longest_, static_cast<int>(code.size()));
    if (code.size() > kDirectBits) continue;  // taken piece by piece in EncodeLong
    uint64_t bits = 0;
    for (char c : code) bits = (bits << 1) | (c == '1' ? 1 : 0);
    bits_[v] = bits;
    lengths_[v] = code.size();
  }
}

void FastPayloadWriter::Encode(const uint8_t* data, size_t size) {
  if (longest_ <= kGroupBits) {
    EncodeGrouped(data, size);
  } else if (longest_ <= kDirectBits) {
    EncodeSingle(data, size);
  } else {
    EncodeLong(data, size);
  }
}

void FastPayloadWriter::Finish() {
  // The byte being filled: its 0..7 code bits at the top, clear bits below.
  buffer_[fill_] = static_cast<uint8_t>((pending_ << (8 - pendingBits_)) & 0xFF);
  out_.Write(buffer_.get(), fill_ + 1);
  fill_ = 0;
  pending_ = 0;
  pendingBits_ = 0;
}

inline void FastPayloadWriter::Flush() {
  // Stores all pending bits (and junk below them) at the fill point; the
  // incomplete last byte is stored again, completed, by the next flush.
  // Two shifts, because pendingBits_ may be 0 and a shift by 64 is undefined.
  StoreBigEndian64(buffer_.get() + fill_, (pending_ << (63 - pendingBits_)) << 1);
  fill_ += pendingBits_ >> 3;
  pendingBits_ &= 7;
  if (fill_ >= kBlockSize) [[unlikely]]
    EmitFullBlock();
}

void FastPayloadWriter::EmitFullBlock() {
  out_.Write(buffer_.get(), kBlockSize);
  fill_ -= kBlockSize;
  std::memmove(buffer_.get(), buffer_.get() + kBlockSize, fill_);
}

// Four codes are joined in registers first, so the bit buffer sees one shift
// per four bytes instead of four dependent ones. Codes of at most 28 bits
// make each pair fit; the rare four that exceed 56 bits go in two steps.
void FastPayloadWriter::EncodeGrouped(const uint8_t* data, size_t size) {
  const uint64_t* bits = bits_.data();
  const uint64_t* lengths = lengths_.data();
  size_t i = 0;
  for (; i + 4 <= size; i += 4) {
    const uint8_t s0 = data[i], s1 = data[i + 1], s2 = data[i + 2], s3 = data[i + 3];
    const uint64_t first = (bits[s0] << lengths[s1]) | bits[s1];
    const uint64_t firstLength = lengths[s0] + lengths[s1];
    const uint64_t second = (bits[s2] << lengths[s3]) | bits[s3];
    const uint64_t secondLength = lengths[s2] + lengths[s3];
    if (firstLength + secondLength <= kDirectBits) [[likely]] {
      Put((first << secondLength) | second, static_cast<unsigned>(firstLength + secondLength));
      Flush();
    } else {
      Put(first, static_cast<unsigned>(firstLength));
      Flush();
      Put(second, static_cast<unsigned>(secondLength));
      Flush();
    }
  }
  EncodeSingle(data + i, size - i);
}

void FastPayloadWriter::EncodeSingle(const uint8_t* data, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    Put(bits_[data[i]], static_cast<unsigned>(lengths_[data[i]]));
    Flush();
  }
}

// Only a code table that no tree of this format can produce has codes over
// 56 bits; they are taken from the code string in pieces that fit.
void FastPayloadWriter::EncodeLong(const uint8_t* data, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    const std::string& code = codes_[data[i]];
    if (code.size() <= kDirectBits) {
      Put(bits_[data[i]], static_cast<unsigned>(lengths_[data[i]]));
      Flush();
      continue;
    }
    for (size_t start = 0; start < code.size(); start += kDirectBits) {
      const size_t end = std::min(code.size(), start + kDirectBits);
      uint64_t piece = 0;
      for (size_t k = start; k < end; ++k) piece = (piece << 1) | (code[k] == '1' ? 1 : 0);
      Put(piece, static_cast<unsigned>(end - start));
      Flush();
    }
  }
}

}  // namespace vkz
