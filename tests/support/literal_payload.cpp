/*
 * Packs bytes into a bit stream by appending each byte's code string one character at a time, high
 * bit first. Unpacks such a stream by walking the code tree one bit at a time. The writer gathers
 * finished bytes in a block buffer, hands it on whenever it fills, and must end with Finish. The
 * reader keeps its tree position across input blocks, so a code may span two reads.
 */
#include "support/literal_payload.h"

#include "archive/format.h"

namespace vkz {

LiteralPayloadWriter::LiteralPayloadWriter(const CodeTable& codes, ByteSink& out)
    : codes_(codes), out_(out), buffer_(kBlockSize) {}

void LiteralPayloadWriter::Encode(const uint8_t* data, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    for (char c : codes_[data[i]]) {
      // position_ 1 gives weight 128 and 8 gives weight 1; a code "101" begun at position 1 leaves
      // 160 with position_ at 4.
      if (c == '1') accumulator_ |= static_cast<uint8_t>(PowerInt64(2, 8 - position_) & 0xFF);
      ++position_;
      if (position_ > 8) {
        buffer_[fill_++] = accumulator_;
        if (fill_ == kBlockSize) {
          out_.Write(buffer_.data(), fill_);
          fill_ = 0;
        }
        position_ = 1;
        accumulator_ = 0;
      }
    }
  }
}

void LiteralPayloadWriter::Finish() {
  // fill_ is always below kBlockSize here, because a full buffer was flushed and reset at once, so
  // this slot exists.
  buffer_[fill_] = accumulator_;
  out_.Write(buffer_.data(), fill_ + 1);
}

uint64_t DecodePayloadLiteral(const TNodePohon* root, ByteSource& payload, uint64_t symbolCount, ByteSink& out) {
  if (root == nullptr) return 0;
  std::vector<uint8_t> input(kBlockSize), output(kBlockSize);
  size_t waiting = 0;
  uint64_t produced = 0;
  const TNodePohon* node = root;
  // With a single leaf, every bit, 0 or 1, yields that leaf's symbol with no walk.
  const bool singleLeaf = IsLeaf(root);
  for (size_t n = payload.Read(input.data(), kBlockSize); n > 0; n = payload.Read(input.data(), kBlockSize)) {
    for (size_t i = 0; i < n && produced < symbolCount; ++i) {
      for (int e = 7; e >= 0 && produced < symbolCount; --e) {
        const int64_t weight = PowerInt64(2, e);
        // Byte 0xA0 gives bits 1, 0, 1 for e = 7, 6, 5.
        const int bit = (input[i] & weight) == weight ? 1 : 0;
        if (!singleLeaf) {
          node = ChildOf(node, bit);
          if (!IsLeaf(node)) continue;
        }
        output[waiting++] = node->symbol;
        ++produced;
        node = root;
        if (waiting == kBlockSize) {
          out.Write(output.data(), waiting);
          waiting = 0;
        }
      }
    }
  }
  if (waiting > 0) out.Write(output.data(), waiting);
  return produced;
}

}  // namespace vkz
