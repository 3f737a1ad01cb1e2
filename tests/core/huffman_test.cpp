/*
 * Tests a Huffman coder whose state must be driven in order: ResetTables, then byte counts in
 * freqTable (from CountFrequencies or set directly), FillList to make a weight-ordered node list,
 * BuildTree to merge that list into one tree, and AssignCodes to fill codeTable with bit strings.
 * ReleaseTree frees the nodes that remain. The expected codes pin down the tie rules: leaves of
 * equal weight stand in descending byte order, a merged node goes before leaves of its weight, and
 * the first node taken becomes the left child and gets 0. The ordered list is also tested on its
 * own.
 */
#include "core/huffman.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/memory_streams.h"

namespace vkz::test {
namespace {

// Wraps the text bytes as a source, and sets the bar's maximum to INT32_MAX so the progress for
// these short inputs stays within the bar's range.
void Count(HuffmanState& state, const std::string& text) {
  MemorySource source(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  ClampingBar bar;
  bar.SetMaximum(INT32_MAX);
  state.CountFrequencies(source, bar);
}

// FillList reads freqTable, BuildTree consumes the list it made, and AssignCodes walks the
// finished tree.
void Build(HuffmanState& state) {
  state.FillList();
  state.BuildTree();
  state.AssignCodes();
}

std::vector<int32_t> InternalWeights(const TNodePohon* node) {
  // Collects the weights of non-leaf nodes only, children before parent; null and leaves give
  // nothing, so a one-leaf tree gives an empty list.
  if (node == nullptr || IsLeaf(node)) return {};
  std::vector<int32_t> weights = InternalWeights(node->left);
  for (int32_t w : InternalWeights(node->right)) weights.push_back(w);
  weights.push_back(node->weight);
  return weights;
}

TEST(Huffman, WorkedExampleAbracadabra) {
  HuffmanState state;
  state.ResetTables();
  Count(state, "abracadabra");
  state.FillList();
  // Zero counts sort first and are dropped; equal weights stand in descending byte order.
  state.BuildTree();
  ASSERT_NE(state.Root(), nullptr);
  std::vector<int32_t> weights = InternalWeights(state.Root());
  // Traversal order is not merge order, so the weights are sorted before they are compared.
  std::sort(weights.begin(), weights.end());
  // Counts a5 b2 r2 c1 d1: d and c merge to 2, that 2 and r merge to 4, b and 4 merge to 6, and a
  // and 6 merge to 11.
  EXPECT_EQ(weights, (std::vector<int32_t>{2, 4, 6, 11}));
  state.AssignCodes();
  // Left is 0: a is the root's left child, b is the left child of 6, and the 4 node holds the c-d
  // pair on the left and r on the right; d was taken before c, so d ends in 0.
  EXPECT_EQ(state.codeTable['d'], "1100");
  EXPECT_EQ(state.codeTable['c'], "1101");
  EXPECT_EQ(state.codeTable['r'], "111");
  EXPECT_EQ(state.codeTable['b'], "10");
  EXPECT_EQ(state.codeTable['a'], "0");
  EXPECT_EQ(state.codeTable['x'], "");
}

TEST(Huffman, TieBreaksAndDegenerateTrees) {
  struct Case {
    std::string input;
    std::vector<std::pair<char, std::string>> codes;
  };
  const Case cases[] = {
      {"aab", {{'b', "0"}, {'a', "1"}}},
      {"ab", {{'b', "0"}, {'a', "1"}}},  // equal counts: the higher byte value gets 0
      {"abb", {{'a', "0"}, {'b', "1"}}},
      {"zzzz", {{'z', "0"}}},  // a lone leaf still costs one bit
  };
  for (const Case& c : cases) {
    HuffmanState state;
    state.ResetTables();
    Count(state, c.input);
    Build(state);
    for (const auto& [symbol, code] : c.codes) EXPECT_EQ(state.codeTable[uint8_t(symbol)], code) << c.input;
  }
}

TEST(Huffman, AllCountsZeroLeaveNoTreeAndNoCode) {
  HuffmanState state;
  state.ResetTables();
  Build(state);
  // With every count zero FillList makes no list, BuildTree has nothing to merge, and AssignCodes
  // leaves every code empty.
  EXPECT_EQ(state.nodeList, nullptr);
  for (const std::string& code : state.codeTable) EXPECT_TRUE(code.empty());
}

TEST(Huffman, NegativeCountsAreDroppedWithTheZeros) {
  HuffmanState state;
  state.ResetTables();
  state.freqTable[7] = -5;
  state.freqTable[9] = 3;
  state.FillList();
  // FillList keeps the negative count, and it sorts first; BuildTree drops it with the zeros, so
  // the count of 3 becomes a leaf root.
  EXPECT_EQ(state.nodeList->node->weight, -5);
  state.BuildTree();
  ASSERT_NE(state.Root(), nullptr);
  EXPECT_TRUE(IsLeaf(state.Root()));
  EXPECT_EQ(state.Root()->symbol, 9);
}

TEST(Huffman, MergedNodeGoesBeforeLeavesOfEqualWeight) {
  // 1, 1, 2: the merged pair (2) is inserted ahead of the waiting leaf of weight 2,
  // so it is merged first and becomes the left child.
  HuffmanState state;
  state.ResetTables();
  state.freqTable['a'] = 1;
  state.freqTable['b'] = 1;
  state.freqTable['c'] = 2;
  Build(state);
  // b is taken before a in the tie, so b is 00 and a is 01, and c is the root's right child.
  EXPECT_EQ(state.codeTable['b'], "00");
  EXPECT_EQ(state.codeTable['a'], "01");
  EXPECT_EQ(state.codeTable['c'], "1");
}

TEST(Huffman, FibonacciCountsGiveFortyFourBitCodesThenOverflow) {
  HuffmanState state;
  // 1, 1, 1, 2, 3, 5, 8, ...
  state.ResetTables();
  // Extended to 46 counts, each the sum of the two before it, so every merge joins the running
  // merged node with the next leaf and the tree is a chain.
  std::vector<int64_t> series = {1, 1, 1, 2};
  while (series.size() < 46) series.push_back(series[series.size() - 1] + series[series.size() - 2]);
  for (int v = 0; v < 45; ++v) state.freqTable[v] = static_cast<int32_t>(series[v]);
  Build(state);
  size_t longest = 0;
  for (const std::string& code : state.codeTable) longest = std::max(longest, code.size());
  // With 45 leaves the chain is 44 levels deep.
  EXPECT_EQ(longest, 44u);
  state.ReleaseTree();

  ASSERT_LE(series[45], INT32_MAX);  // the 46th count itself fits; only the total does not
  state.ResetTables();
  for (int v = 0; v < 46; ++v) state.freqTable[v] = static_cast<int32_t>(series[v]);
  state.FillList();
  try {
    // The sum of all 46 counts passes INT32_MAX, so the final merge throws.
    state.BuildTree();
    FAIL() << "no overflow";
  } catch (const VkzError& e) {
    EXPECT_STREQ(e.what(), "Integer overflow");
  }
  // An abandoned build leaves a forest behind; releasing it must not leak (run under ASan).
  state.ReleaseTree();
  EXPECT_EQ(state.nodeList, nullptr);
}

class RecordingBar : public ClampingBar {
 public:
  void SetPosition(int32_t value) override {
    steps.push_back(value - Position());
    ClampingBar::SetPosition(value);
  }
  std::vector<int64_t> steps;
};

TEST(Huffman, CountingReadsBlocksAndAdvancesAfterEveryRead) {
  std::vector<uint8_t> data(2 * kBlockSize + 5, 'q');
  MemorySource source(data);
  RecordingBar bar;
  bar.SetMaximum(INT32_MAX);
  bar.steps.clear();
  HuffmanState state;
  state.ResetTables();
  state.CountFrequencies(source, bar);
  // Two full blocks, the 5-byte tail, and a last read of zero bytes that still reports a step of
  // 0.
  EXPECT_EQ(bar.steps, (std::vector<int64_t>{65536, 65536, 5, 0}));
  EXPECT_EQ(state.freqTable['q'], 2 * 65536 + 5);
}

TEST(Huffman, CountAndProgressOverflowRaise) {
  std::vector<uint8_t> data(10, 'q');
  {
    HuffmanState state;
    state.ResetTables();
    state.freqTable['q'] = INT32_MAX - 5;
    MemorySource source(data);
    ClampingBar bar;
    bar.SetMaximum(INT32_MAX);
    EXPECT_THROW(state.CountFrequencies(source, bar), VkzError);
  }
  {
    HuffmanState state;
    state.ResetTables();
    MemorySource source(data);
    ClampingBar bar;
    bar.SetMaximum(INT32_MAX);
    bar.SetPosition(INT32_MAX - 3);
    EXPECT_THROW(state.CountFrequencies(source, bar), VkzError);
  }
}

TEST(Blist, OrderedInsertPutsTheNewestOfEqualWeightsFirst) {
  TBlist list = nullptr;
  const int32_t weights[] = {5, 3, 5, 1, 3};
  for (uint8_t i = 0; i < 5; ++i) {
    TNodePohon* node = NewNode(weights[i], i);
    InsertOrdered(node, list);
    DisposeNode(node);
  }
  std::vector<int> symbols;
  for (TBlistItem* item = list; item != nullptr; item = item->next) symbols.push_back(item->node->symbol);
  // Ascending weights with the newest of equal weights first: symbol 3 (weight 1), then symbols 4
  // and 1 (weight 3), then symbols 2 and 0 (weight 5).
  EXPECT_EQ(symbols, (std::vector<int>{3, 4, 1, 2, 0}));
  EXPECT_EQ(list->prev->node->symbol, 0);  // the head's prev is the tail
  RemoveFirst(list);
  // Removing the head keeps the list circular: the new head's prev is still the tail.
  EXPECT_EQ(list->prev->node->symbol, 0);
  ClearList(list);
  EXPECT_EQ(list, nullptr);
}

}  // namespace
}  // namespace vkz::test
