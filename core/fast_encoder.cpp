#include "core/fast_encoder.h"

#include <algorithm>
#include <cstring>

#include "core/byte_count.h"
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

// Full blocks go to `sink` as the buffer reaches `limit` bytes; a part
// writer's limit is never reached.
class Packer {
 public:
  VKZ_ALWAYS_INLINE Packer(const PackState& state, uint8_t* buffer, size_t limit, ByteSink* sink)
      : pending_(state.pending),
        pendingBits_(state.pendingBits),
        fill_(state.fill),
        buffer_(buffer),
        limit_(limit),
        sink_(sink) {}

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
    if (fill_ >= limit_) [[unlikely]]
      fill_ = PassBlock(*sink_, buffer_, fill_);
  }

 private:
  uint64_t pending_;
  unsigned pendingBits_;
  size_t fill_;
  uint8_t* buffer_;
  size_t limit_;
  ByteSink* sink_;
};

// Counts the bytes beside the coding, in one table per byte of a group of
// four: a run of one value then spreads its increments over four counters,
// and the coding work between two groups hides the wait for the last store.
struct NoTally {
  VKZ_ALWAYS_INLINE void Add(int, uint8_t) {}
};

struct ByteTally {
  static constexpr int kTables = 4;
  using Tables = uint32_t[kTables][256];
  Tables& tables;
  VKZ_ALWAYS_INLINE void Add(int table, uint8_t value) { ++tables[table][value]; }
};

struct CodeBits {
  const uint64_t* bits;
  const uint64_t* lengths;
  // For codes of at most kGroupBits: the bits in the high half and the
  // length in the low half, so that one load gives both and adding two
  // entries adds their lengths in the low half.
  const uint64_t* packed;
};

template <class Tally>
VKZ_ALWAYS_INLINE void EncodeSingle(CodeBits codes, Packer& packer, const uint8_t* data, size_t size, Tally tally) {
  for (size_t i = 0; i < size; ++i) {
    tally.Add(static_cast<int>(i & 3), data[i]);
    packer.Put(codes.bits[data[i]], static_cast<unsigned>(codes.lengths[data[i]]));
    packer.Flush();
  }
}

// Four codes are joined in registers first, so the bit buffer sees one shift
// per four bytes instead of four dependent ones. Codes of at most kGroupBits
// make each pair fit; the rare four that exceed kDirectBits go in two steps.
// The shifts use the packed entries as counts: only their low 6 bits count.
template <class Tally>
VKZ_ALWAYS_INLINE void EncodeGrouped(CodeBits codes, Packer& packer, const uint8_t* data, size_t size, Tally tally) {
  const uint64_t* packed = codes.packed;
  size_t i = 0;
  for (; i + 4 <= size; i += 4) {
    const uint8_t b0 = data[i], b1 = data[i + 1], b2 = data[i + 2], b3 = data[i + 3];
    tally.Add(0, b0);
    tally.Add(1, b1);
    tally.Add(2, b2);
    tally.Add(3, b3);
    const uint64_t e0 = packed[b0], e1 = packed[b1];
    const uint64_t e2 = packed[b2], e3 = packed[b3];
    const uint64_t firstLength = e0 + e1;  // garbage above bit 32
    const uint64_t secondLength = e2 + e3;
    const uint64_t first = ((e0 >> 32) << (e1 & 63)) | (e1 >> 32);
    const uint64_t second = ((e2 >> 32) << (e3 & 63)) | (e3 >> 32);
    const unsigned length = static_cast<uint32_t>(firstLength + secondLength);
    if (length <= FastCode::kDirectBits) [[likely]] {
      packer.Put((first << (secondLength & 63)) | second, length);
      packer.Flush();
    } else {
      packer.Put(first, static_cast<uint32_t>(firstLength));
      packer.Flush();
      packer.Put(second, static_cast<uint32_t>(secondLength));
      packer.Flush();
    }
  }
  EncodeSingle(codes, packer, data + i, size - i, tally);
}

struct Target {
  uint8_t* buffer;
  size_t limit;
  ByteSink* sink;
};

template <class Tally>
VKZ_ALWAYS_INLINE PackState EncodeDirect(bool grouped, CodeBits codes, const PackState& state, Target target,
                                         const uint8_t* data, size_t size, Tally tally) {
  Packer packer(state, target.buffer, target.limit, target.sink);
  if (grouped) {
    EncodeGrouped(codes, packer, data, size, tally);
  } else {
    EncodeSingle(codes, packer, data, size, tally);
  }
  return packer.State();
}

// With `tables`, the bytes are counted into them as they are coded.
VKZ_ALWAYS_INLINE PackState EncodeDirectTallied(bool grouped, CodeBits codes, const PackState& state, Target target,
                                                const uint8_t* data, size_t size, ByteTally::Tables* tables) {
  if (tables != nullptr) return EncodeDirect(grouped, codes, state, target, data, size, ByteTally{*tables});
  return EncodeDirect(grouped, codes, state, target, data, size, NoTally{});
}

PackState EncodeDirectPlain(bool grouped, CodeBits codes, const PackState& state, Target target, const uint8_t* data,
                            size_t size, ByteTally::Tables* tables) {
  return EncodeDirectTallied(grouped, codes, state, target, data, size, tables);
}

#if VKZ_HAS_BMI2_VARIANT
VKZ_TARGET_BMI2 PackState EncodeDirectBmi2(bool grouped, CodeBits codes, const PackState& state, Target target,
                                           const uint8_t* data, size_t size, ByteTally::Tables* tables) {
  return EncodeDirectTallied(grouped, codes, state, target, data, size, tables);
}
#endif

// Only a code table that no tree of this format can produce has codes over
// 56 bits; they are taken from the code string in pieces that fit.
PackState EncodeLong(const CodeTable& codes, const PackState& state, Target target, const uint8_t* data, size_t size) {
  Packer packer(state, target.buffer, target.limit, target.sink);
  for (size_t i = 0; i < size; ++i) {
    const std::string& code = codes[data[i]];
    for (size_t start = 0; start < code.size(); start += FastCode::kDirectBits) {
      const size_t end = std::min(code.size(), start + FastCode::kDirectBits);
      uint64_t piece = 0;
      for (size_t k = start; k < end; ++k) piece = (piece << 1) | (code[k] == '1' ? 1 : 0);
      packer.Put(piece, static_cast<unsigned>(end - start));
      packer.Flush();
    }
  }
  return packer.State();
}

PackState EncodeWith(const FastCode& code, const CodeTable& strings, const CodeBits& bits, const PackState& state,
                     Target target, const uint8_t* data, size_t size, ByteTally::Tables* tables = nullptr) {
  if (code.Longest() > FastCode::kDirectBits) return EncodeLong(strings, state, target, data, size);
  const bool grouped = code.Longest() <= FastCode::kGroupBits;
#if VKZ_HAS_BMI2_VARIANT
  if (CpuHasBmi2()) return EncodeDirectBmi2(grouped, bits, state, target, data, size, tables);
#endif
  return EncodeDirectPlain(grouped, bits, state, target, data, size, tables);
}

// 32-bit counters hold the counts of this many bytes.
constexpr size_t kTalliedChunk = size_t{1} << 30;

}  // namespace

FastCode::FastCode(const CodeTable& codes) : codes_(codes) {
  for (int v = 0; v < 256; ++v) {
    const std::string& code = codes[v];
    longest_ = std::max(longest_, static_cast<unsigned>(code.size()));
    if (code.size() > kDirectBits) continue;  // taken piece by piece by EncodeLong
    uint64_t bits = 0;
    for (char c : code) bits = (bits << 1) | (c == '1' ? 1 : 0);
    bits_[v] = bits;
    lengths_[v] = code.size();
    if (code.size() <= kGroupBits) packed_[v] = bits << 32 | code.size();
  }
}

FastPayloadWriter::FastPayloadWriter(const CodeTable& codes, ByteSink& out)
    : ownCode_(std::make_unique<FastCode>(codes)),
      code_(*ownCode_),
      out_(out),
      buffer_(new uint8_t[kBlockSize + 16]()) {}

FastPayloadWriter::FastPayloadWriter(const FastCode& code, ByteSink& out)
    : code_(code), out_(out), buffer_(new uint8_t[kBlockSize + 16]()) {}

void FastPayloadWriter::Encode(const uint8_t* data, size_t size) {
  const CodeBits bits{code_.bits_.data(), code_.lengths_.data(), code_.packed_.data()};
  state_ = EncodeWith(code_, code_.codes_, bits, state_, {buffer_.get(), kBlockSize, &out_}, data, size);
}

void FastPayloadWriter::Append(const uint8_t* packed, uint64_t bits) {
  while (bits > 0) {
    // Up to the end of the block, so that passing it on moves only the
    // byte being filled.
    const uint64_t take = std::min<uint64_t>(bits, 8 * uint64_t{kBlockSize - state_.fill});
    AppendWithinBlock(packed, take);
    packed += take / 8;
    bits -= take;
    if (state_.fill >= kBlockSize) state_.fill = PassBlock(out_, buffer_.get(), state_.fill);
  }
}

// Each 8 bytes of the part go in shifted right by the bits already waiting,
// whose place they take at the top of the first word; the part's last bits
// carry over into the next word. Bits stored past the new end are
// overwritten later, as a flush overwrites them.
void FastPayloadWriter::AppendWithinBlock(const uint8_t* packed, uint64_t bits) {
  const unsigned shift = state_.pendingBits;
  uint8_t* out = buffer_.get() + state_.fill;
  uint64_t carry = shift > 0 ? state_.pending << (64 - shift) : 0;
  const uint64_t words = (bits + 63) / 64;
  for (uint64_t i = 0; i < words; ++i) {
    const uint64_t word = LoadBigEndian64(packed + 8 * i);
    StoreBigEndian64(out + 8 * i, carry | (word >> shift));
    carry = shift > 0 ? word << (64 - shift) : 0;
  }
  StoreBigEndian64(out + 8 * words, carry);
  const uint64_t total = shift + bits;
  state_.fill += static_cast<size_t>(total / 8);
  state_.pendingBits = static_cast<unsigned>(total % 8);
  state_.pending = state_.pendingBits > 0 ? buffer_[state_.fill] >> (8 - state_.pendingBits) : 0;
}

void FastPayloadWriter::Finish() {
  // The byte being filled: its 0..7 code bits at the top, clear bits below.
  buffer_[state_.fill] = static_cast<uint8_t>((state_.pending << (8 - state_.pendingBits)) & 0xFF);
  out_.Write(buffer_.get(), state_.fill + 1);
  state_ = PackState{};
}

size_t FastPartWriter::Capacity(const FastCode& code, size_t bytes) { return (bytes * code.Longest() + 7) / 8 + 32; }

void FastPartWriter::Encode(const uint8_t* data, size_t size) {
  const CodeBits bits{code_.bits_.data(), code_.lengths_.data(), code_.packed_.data()};
  state_ = EncodeWith(code_, code_.codes_, bits, state_, {buffer_, SIZE_MAX, nullptr}, data, size);
  // Append reads whole words: what follows the last bit is made defined.
  std::memset(buffer_ + state_.fill + 1, 0, 15);
}

void FastPartWriter::EncodeCounted(const uint8_t* data, size_t size, uint64_t counts[256]) {
  if (code_.Longest() > FastCode::kDirectBits) {
    // Codes no tree of this format makes: counted on their own.
    CountBytes(data, size, counts);
    Encode(data, size);
    return;
  }
  const CodeBits bits{code_.bits_.data(), code_.lengths_.data(), code_.packed_.data()};
  alignas(64) ByteTally::Tables tables;
  while (size > 0) {
    const size_t n = std::min(size, kTalliedChunk);
    std::memset(tables, 0, sizeof tables);
    state_ = EncodeWith(code_, code_.codes_, bits, state_, {buffer_, SIZE_MAX, nullptr}, data, n, &tables);
    for (int v = 0; v < 256; ++v) {
      uint64_t sum = 0;
      for (const auto& table : tables) sum += table[v];
      counts[v] += sum;
    }
    data += n;
    size -= n;
  }
  std::memset(buffer_ + state_.fill + 1, 0, 15);
}

}  // namespace vkz
