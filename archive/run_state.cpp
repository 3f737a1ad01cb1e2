#include "archive/run_state.h"

namespace vkz {

bool SameFile(const FileInfo& a, const FileInfo& b) {
  return a.kind != FileKind::Missing && b.kind != FileKind::Missing && a.device == b.device && a.inode == b.inode;
}

RunState::RunState(ProgressDisplay& display, ProcessingList& list, FileSystem& files, Clock& clock)
    : display_(display), list_(list), files_(files), clock_(clock) {}

RunState::~RunState() { Close(); }

void RunState::Close() {
  inStream.reset();
  outStream.reset();  // an unfinished output removes its temporary file
  huffman.ReleaseTree();
}

}  // namespace vkz
