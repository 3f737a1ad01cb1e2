#pragma once
// The payload coder the runs use.
#include "archive/literal_payload.h"

namespace vkz {

using PayloadWriter = LiteralPayloadWriter;

inline uint64_t DecodePayloadBits(const TNodePohon* root, ByteSource& payload, uint64_t symbolCount,
                                  ByteSink& out) {
  return DecodePayloadLiteral(root, payload, symbolCount, out);
}

}  // namespace vkz
