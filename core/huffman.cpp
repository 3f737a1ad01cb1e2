/*
 * Builds the static Huffman code: it counts the input's bytes block by block, lists one leaf per
 * byte value, merges the two front entries of the ordered list until one root is left, and walks
 * that tree into code strings. ReleaseTree frees the children that BuildTree allocated, and the
 * destructor calls it, so a state can be dropped even after a build abandoned midway.
 */
#include "core/huffman.h"

#include "core/byte_count.h"
#include "core/errors.h"

namespace vkz {
namespace {

// Post-order: both subtrees are freed before the node that points to them.
void DisposeSubtree(TNodePohon* node) {
  if (node == nullptr) return;
  DisposeSubtree(node->left);
  DisposeSubtree(node->right);
  DisposeNode(node);
}

}  // namespace

HuffmanState::~HuffmanState() { ReleaseTree(); }

void HuffmanState::ResetTables() {
  freqTable.fill(0);
  for (std::string& code : codeTable) code.clear();
}

void HuffmanState::CountFrequencies(ByteSource& in, ProgressBar& bar) {
  buffer_.resize(kBlockSize);
  uint64_t counts[256];
  size_t n = in.Read(buffer_.data(), kBlockSize);
  Advance(bar, static_cast<int64_t>(n));
  while (n > 0) {
    std::fill(std::begin(counts), std::end(counts), 0);
    CountBytes(buffer_.data(), n, counts);
    // Each block is counted into fresh 64-bit counts, then folded into the 32-bit table with a
    // checked add, so the table keeps the range of an int32_t.
    for (int v = 0; v < 256; ++v) freqTable[v] = CheckedAdd32(freqTable[v], static_cast<int64_t>(counts[v]));
    n = in.Read(buffer_.data(), kBlockSize);
    Advance(bar, static_cast<int64_t>(n));
  }
}

void HuffmanState::FillList() {
  for (int b = 0; b < 256; ++b) {
    TNodePohon* leaf = NewNode(freqTable[b], static_cast<uint8_t>(b));
    InsertOrdered(leaf, nodeList);
    DisposeNode(leaf);
  }
}

void HuffmanState::BuildTree() {
  while (nodeList != nullptr && nodeList->node->weight <= 0) RemoveFirst(nodeList);
  while (nodeList != nullptr && nodeList->next != nullptr) {
    // Checked before anything is allocated, so an overflow leaks nothing.
    const int32_t weight = CheckedAdd32(nodeList->node->weight, nodeList->next->node->weight);
    // The two front nodes are copied into fresh nodes that become the children, since RemoveFirst
    // below takes the list's own entries away.
    TNodePohon* a = NewNode(0, 0);
    CopyNode(a, nodeList->node);
    TNodePohon* b = NewNode(0, 0);
    CopyNode(b, nodeList->next->node);
    // The merged symbol is the sum of the two symbols kept in 8 bits: 200 and 100 give 44.
    TNodePohon* merged = NewNode(weight, static_cast<uint8_t>(a->symbol + b->symbol));
    merged->left = a;
    merged->right = b;
    RemoveFirst(nodeList);
    RemoveFirst(nodeList);
    InsertOrdered(merged, nodeList);
    DisposeNode(merged);
  }
}

void HuffmanState::DeriveCodes(const TNodePohon* node, const std::string& prefix) {
  if (node == nullptr) return;
  if (IsLeaf(node)) {
    codeTable[node->symbol] = prefix;
    return;
  }
  // Once the prefix holds 254 characters it stops growing, so leaves below that depth all receive
  // the same 254-character code.
  const bool full = prefix.size() >= kMaxCodeLength;
  if (node->left != nullptr) DeriveCodes(node->left, full ? prefix : prefix + '0');
  if (node->right != nullptr) DeriveCodes(node->right, full ? prefix : prefix + '1');
}

void HuffmanState::AssignCodes() {
  const TNodePohon* root = Root();
  if (root == nullptr) return;
  if (IsLeaf(root)) {
    codeTable[root->symbol].assign(1, '0');
  } else {
    DeriveCodes(root, "");
  }
}

void HuffmanState::ReleaseTree() {
  for (TBlistItem* item = nodeList; item != nullptr; item = item->next) {
    DisposeSubtree(item->node->left);
    DisposeSubtree(item->node->right);
    // The pointers are nulled after their subtrees are freed, so nothing left in the list reaches
    // a freed node.
    item->node->left = item->node->right = nullptr;
  }
  ClearList(nodeList);
}

}  // namespace vkz
