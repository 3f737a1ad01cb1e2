#pragma once
// The Huffman tree node. Nodes are plain records linked by pointers; who
// releases which node is spelled out in blist.h and huffman.h.
#include <cstdint>

namespace vkz {

struct TNodePohon {
  int32_t weight = 0;
  uint8_t symbol = 0;
  TNodePohon* left = nullptr;   // bit 0, code character '0'
  TNodePohon* right = nullptr;  // bit 1, code character '1'
};

TNodePohon* NewNode(int32_t weight, uint8_t symbol);
// Shallow: the target shares the source's children.
void CopyNode(TNodePohon* target, const TNodePohon* source);
TNodePohon* ChildOf(const TNodePohon* node, int bit);
void DisposeNode(TNodePohon* node);

inline bool IsLeaf(const TNodePohon* node) { return node->left == nullptr && node->right == nullptr; }

}  // namespace vkz
