#pragma once
// The payload coder the runs use: the table-driven one, which writes the
// same bits and makes the same reads and writes as the literal reference.
#include "core/fast_coder.h"

namespace vkz {

using PayloadWriter = FastPayloadWriter;

inline uint64_t DecodePayloadBits(const TNodePohon* root, ByteSource& payload, uint64_t symbolCount,
                                  ByteSink& out) {
  return DecodePayloadFast(root, payload, symbolCount, out);
}

}  // namespace vkz
