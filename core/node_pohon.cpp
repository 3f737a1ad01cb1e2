/*
 * Allocates, copies and frees tree nodes with plain new and delete; ChildOf takes left for bit 0
 * and right for any other bit.
 */
#include "core/node_pohon.h"

namespace vkz {

TNodePohon* NewNode(int32_t weight, uint8_t symbol) {
  TNodePohon* node = new TNodePohon;
  node->weight = weight;
  node->symbol = symbol;
  return node;
}

void CopyNode(TNodePohon* target, const TNodePohon* source) { *target = *source; }

TNodePohon* ChildOf(const TNodePohon* node, int bit) { return bit == 0 ? node->left : node->right; }

void DisposeNode(TNodePohon* node) { delete node; }

}  // namespace vkz
