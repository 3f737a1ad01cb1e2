#pragma once
// The static Huffman code shared by both runs: the 256 byte counts, the
// ordered node list the tree is built in, and the code strings derived from it.
// Every tie-break here decides the bits of every archive.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/blist.h"
#include "core/progress_bar.h"
#include "core/streams.h"
#include "core/tuning.h"

namespace vkz {

inline constexpr size_t kBlockSize = tuning::kBlockBytes;
inline constexpr size_t kMaxCodeLength = 254;  // room in a short string, minus one

using FreqTable = std::array<int32_t, 256>;
using CodeTable = std::array<std::string, 256>;

class HuffmanState {
 public:
  HuffmanState() = default;
  HuffmanState(const HuffmanState&) = delete;
  HuffmanState& operator=(const HuffmanState&) = delete;
  ~HuffmanState();

  FreqTable freqTable{};
  CodeTable codeTable;
  TBlist nodeList = nullptr;

  void ResetTables();
  // Adds the counts of the rest of `in`, read in blocks of 65,536 bytes, and
  // advances the bar by every block read, the final empty read included.
  void CountFrequencies(ByteSource& in, ProgressBar& bar);
  // One leaf per byte value 0..255 in ascending order, zero counts included.
  void FillList();
  void BuildTree();
  void DeriveCodes(const TNodePohon* node, const std::string& prefix);
  // The root after BuildTree, or nullptr when every count was 0.
  const TNodePohon* Root() const { return nodeList == nullptr ? nullptr : nodeList->node; }
  // What the compression run does after BuildTree: a lone leaf gets the code
  // "0" so that every byte still costs one bit; an empty list gets no code.
  void AssignCodes();
  // Releases the nodes BuildTree made and empties the list. Safe at any point,
  // also after a build abandoned on an error.
  void ReleaseTree();

 private:
  std::vector<uint8_t> buffer_;
};

}  // namespace vkz
