#include "archive/run_state.h"

namespace vkz {

RunState::RunState(ProgressDisplay& display, ProcessingList& list, FileSystem& files, Clock& clock)
    : display_(display), list_(list), files_(files), clock_(clock) {}

RunState::~RunState() { Close(); }

void RunState::Close() {
  inStream.reset();
  outStream.reset();  // an unfinished output removes what it wrote
  extracted_.reset();
  huffman.ReleaseTree();
}

}  // namespace vkz
