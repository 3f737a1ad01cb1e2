#include "core/fast_encoder.h"

#include <algorithm>
#include <cstring>

#include "core/fast_bits.h"

namespace vkz {
namespace {

// Passes on the full block and moves the bytes after it to the front. Takes
// and returns plain values so that the packer's state, a local, never has its
// address taken and stays in registers.
[[gnu::noinline]] size_t PassBlock(ByteSink& sink, uint8_t* buffer, size_t fill) {
  sink.Write(buffer, kBlockSize);
  fill -= kBlockSize;
  std::memmove(buffer, buffer + kBlockSize, fill);
  return fill;
}

class Packer {
 public:
  VKZ_ALWAYS_INLINE Packer(const PackState& state, uint8_t* buffer, ByteSink& sink)
      : pending_(state.pending), pendingBits_(state.pendingBits), fill_(state.fill), buffer_(buffer), sink_(sink) {}

  PackState State() const { return {pending_, pendingBits_, fill_}; }

  // At most kDirectBits bits, after a Flush.
  VKZ_ALWAYS_INLINE void Put(uint64_t bits, unsigned length) {
    pending_ = (pending_ << length) | bits;
    pendingBits_ += length;
  }

  // Stores all pending bits (and junk below them) at the fill point; the
  // incomplete last byte is stored again, completed, by the next flush.
  // Two shifts, because pendingBits_ may be 0 and a shift by 64 is undefined.
  VKZ_ALWAYS_INLINE void Flush() {
    StoreBigEndian64(buffer_ + fill_, (pending_ << (63 - pendingBits_)) << 1);
    fill_ += pendingBits_ >> 3;
    pendingBits_ &= 7;
    if (fill_ >= kBlockSize) [[unlikely]]
      fill_ = PassBlock(sink_, buffer_, fill_);
  }

 private:
  uint64_t pending_;
  unsigned pendingBits_;
  size_t fill_;
  uint8_t* buffer_;
  ByteSink& sink_;
};

struct CodeBits {
  const uint64_t* bits;
  const uint64_t* lengths;
  // For codes of at most kGroupBits: the bits in the high half and the
  // length in the low half, so that one load gives both and adding two
  // entries adds their lengths in the low half.
  const uint64_t* packed;
};

VKZ_ALWAYS_INLINE void EncodeSingle(CodeBits codes, Packer& packer, const uint8_t* data, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    packer.Put(codes.bits[data[i]], static_cast<unsigned>(codes.lengths[data[i]]));
    packer.Flush();
  }
}

// Four codes are joined in registers first, so the bit buffer sees one shift
// per four bytes instead of four dependent ones. Codes of at most kGroupBits
// make each pair fit; the rare four that exceed kDirectBits go in two steps.
// The shifts use the packed entries as counts: only their low 6 bits count.
VKZ_ALWAYS_INLINE void EncodeGrouped(CodeBits codes, Packer& packer, const uint8_t* data, size_t size) {
  const uint64_t* packed = codes.packed;
  size_t i = 0;
  for (; i + 4 <= size; i += 4) {
    const uint64_t e0 = packed[data[i]], e1 = packed[data[i + 1]];
    const uint64_t e2 = packed[data[i + 2]], e3 = packed[data[i + 3]];
    const uint64_t firstLength = e0 + e1;  // garbage above bit 32
    const uint64_t secondLength = e2 + e3;
    const uint64_t first = ((e0 >> 32) << (e1 & 63)) | (e1 >> 32);
    const uint64_t second = ((e2 >> 32) << (e3 & 63)) | (e3 >> 32);
    const unsigned length = static_cast<uint32_t>(firstLength + secondLength);
    if (length <= FastPayloadWriter::kDirectBits) [[likely]] {
      packer.Put((first << (secondLength & 63)) | second, length);
      packer.Flush();
    } else {
      packer.Put(first, static_cast<uint32_t>(firstLength));
      packer.Flush();
      packer.Put(second, static_cast<uint32_t>(secondLength));
      packer.Flush();
    }
  }
  EncodeSingle(codes, packer, data + i, size - i);
}

VKZ_ALWAYS_INLINE PackState EncodeDirect(bool grouped, CodeBits codes, const PackState& state, uint8_t* buffer,
                                         ByteSink& sink, const uint8_t* data, size_t size) {
  Packer packer(state, buffer, sink);
  if (grouped) {
    EncodeGrouped(codes, packer, data, size);
  } else {
    EncodeSingle(codes, packer, data, size);
  }
  return packer.State();
}

PackState EncodeDirectPlain(bool grouped, CodeBits codes, const PackState& state, uint8_t* buffer, ByteSink& sink,
                            const uint8_t* data, size_t size) {
  return EncodeDirect(grouped, codes, state, buffer, sink, data, size);
}

#if VKZ_HAS_BMI2_VARIANT
VKZ_TARGET_BMI2 PackState EncodeDirectBmi2(bool grouped, CodeBits codes, const PackState& state, uint8_t* buffer,
                                           ByteSink& sink, const uint8_t* data, size_t size) {
  return EncodeDirect(grouped, codes, state, buffer, sink, data, size);
}
#endif

}  // namespace

FastPayloadWriter::FastPayloadWriter(const CodeTable& codes, ByteSink& out)
    : codes_(codes), out_(out), buffer_(new uint8_t[kBlockSize + 16]()) {
  for (int v = 0; v < 256; ++v) {
    const std::string& code = codes[v];
    longest_ = std::max(longest_, static_cast<unsigned>(code.size()));
    if (code.size() > kDirectBits) continue;  // taken piece by piece in EncodeLong
    uint64_t bits = 0;
    for (char c : code) bits = (bits << 1) | (c == '1' ? 1 : 0);
    bits_[v] = bits;
    lengths_[v] = code.size();
    if (code.size() <= kGroupBits) packed_[v] = bits << 32 | code.size();
  }
}

void FastPayloadWriter::Encode(const uint8_t* data, size_t size) {
  if (longest_ > kDirectBits) {
    EncodeLong(data, size);
    return;
  }
  const bool grouped = longest_ <= kGroupBits;
  const CodeBits codes{bits_.data(), lengths_.data(), packed_.data()};
#if VKZ_HAS_BMI2_VARIANT
  if (CpuHasBmi2()) {
    state_ = EncodeDirectBmi2(grouped, codes, state_, buffer_.get(), out_, data, size);
    return;
  }
#endif
  state_ = EncodeDirectPlain(grouped, codes, state_, buffer_.get(), out_, data, size);
}

// Only a code table that no tree of this format can produce has codes over
// 56 bits; they are taken from the code string in pieces that fit.
void FastPayloadWriter::EncodeLong(const uint8_t* data, size_t size) {
  Packer packer(state_, buffer_.get(), out_);
  for (size_t i = 0; i < size; ++i) {
    const std::string& code = codes_[data[i]];
    for (size_t start = 0; start < code.size(); start += kDirectBits) {
      const size_t end = std::min(code.size(), start + kDirectBits);
      uint64_t piece = 0;
      for (size_t k = start; k < end; ++k) piece = (piece << 1) | (code[k] == '1' ? 1 : 0);
      packer.Put(piece, static_cast<unsigned>(end - start));
      packer.Flush();
    }
  }
  state_ = packer.State();
}

void FastPayloadWriter::Finish() {
  // The byte being filled: its 0..7 code bits at the top, clear bits below.
  buffer_[state_.fill] = static_cast<uint8_t>((state_.pending << (8 - state_.pendingBits)) & 0xFF);
  out_.Write(buffer_.get(), state_.fill + 1);
  state_ = PackState{};
}

}  // namespace vkz
