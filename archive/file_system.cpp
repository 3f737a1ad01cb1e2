/*
 * Tells file looks apart by device and inode, compares their sizes and times, and joins names to
 * folders.
 */
#include "archive/file_system.h"

namespace vkz {

bool SameFile(const FileInfo& a, const FileInfo& b) {
  return a.kind != FileKind::Missing && b.kind != FileKind::Missing && a.device == b.device && a.inode == b.inode;
}

bool Unchanged(const FileInfo& a, const FileInfo& b) {
  return SameFile(a, b) && a.size == b.size && a.modifiedNs == b.modifiedNs && a.changedNs == b.changedNs;
}

std::string PathInFolder(const std::string& folder, const std::string& name) {
  // An empty folder, or one ending in '/', takes the name as is: "" with "a.txt" gives "a.txt",
  // "out" gives "out/a.txt".
  const bool joined = folder.empty() || folder.back() == '/';
  return folder + (joined ? "" : "/") + name;
}

}  // namespace vkz
