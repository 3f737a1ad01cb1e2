#pragma once
// The payload coded exactly as the format describes it: code strings applied
// one character at a time, and a tree walk of one bit at a time. Far too slow
// for use; kept as the reference that the table-driven coder must equal.
#include <cstdint>
#include <vector>

#include "core/huffman.h"
#include "core/streams.h"

namespace vkz {

class LiteralPayloadWriter {
 public:
  LiteralPayloadWriter(const CodeTable& codes, ByteSink& out);
  void Encode(const uint8_t* data, size_t size);
  // The final byte is always written, even when it holds no code bit.
  void Finish();

 private:
  const CodeTable& codes_;
  ByteSink& out_;
  std::vector<uint8_t> buffer_;
  size_t fill_ = 0;
  uint8_t accumulator_ = 0;
  int position_ = 1;  // 1..8 from the high end
};

// Decodes `symbolCount` bytes into `out` (in blocks of 65,536 bytes) from a
// payload read to its end in blocks of 65,536 bytes. Returns the number of
// bytes produced: fewer than asked when the payload ran out. A null root
// (no byte occurs) reads nothing.
uint64_t DecodePayloadLiteral(const TNodePohon* root, ByteSource& payload, uint64_t symbolCount, ByteSink& out);

}  // namespace vkz
