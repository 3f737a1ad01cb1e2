// The walk of `vkz c -r` with the system's answers in the test's hands:
// errors no superuser meets on a real disk, and names that vanish between
// the listing and the look.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "cli/folder_walk.h"
#include "core/errors.h"

namespace vkz::test {
namespace {

using namespace vkz::cli;

// Each Look's first field is the error (0 here) and its last the inode; the two folders differ
// only in inode, which the loop cases below turn on.
Look Folder(ino_t inode) { return {0, S_IFDIR | 0755, 1, inode}; }
Look File() { return {0, S_IFREG | 0644, 1, 100}; }
Look Link() { return {0, S_IFLNK | 0777, 1, 200}; }

// A tree of a few names: "top" holds a, sub (which holds b and the link up)
// and z. What the system answers of a path can be set by the test.
class FakeFolders : public FolderReader {
 public:
  // Keys are whole paths; a folder's children are found by prefix, so a path added here shows up
  // in its parent's listing.
  std::map<std::string, Look> looks = {{"top", Folder(1)},    {"top/a", File()},      {"top/sub", Folder(2)},
                                       {"top/sub/b", File()}, {"top/sub/up", Link()}, {"top/z", File()}};
  // Consulted only when Examine is asked to follow; a path missing here answers as its own look.
  std::map<std::string, Look> targets = {{"top/sub/up", Folder(1)}};  // what a link points to
  // A folder named here lists no names, and List returns the mapped errno instead.
  std::map<std::string, int> listingErrors;

  // Only direct children are listed: for "top", "top/sub/b" has a slash after "top/" and is left
  // out, while "sub" is kept. The map is walked in reverse, giving z, sub, a, so sorted results
  // prove the walk sorts.
  int List(const std::string& folder, std::vector<std::string>& names) const override {
    if (const auto error = listingErrors.find(folder); error != listingErrors.end()) return error->second;
    // Backwards, so that the walk's own order shows.
    for (auto look = looks.rbegin(); look != looks.rend(); ++look) {
      const std::string& path = look->first;
      if (path.size() > folder.size() + 1 && path.compare(0, folder.size() + 1, folder + "/") == 0 &&
          path.find('/', folder.size() + 1) == std::string::npos)
        names.push_back(path.substr(folder.size() + 1));
    }
    return 0;
  }

  // Unknown paths answer ENOENT, as a name removed since its folder was listed would.
  Look Examine(const std::string& path, bool follow) const override {
    if (follow && targets.count(path) > 0) return targets.at(path);
    const auto look = looks.find(path);
    return look == looks.end() ? Look{ENOENT} : look->second;
  }
};

// Filled either with what FilesBelow returned or with the thrown error's parts; error stays "(no
// error)" when nothing was thrown.
struct Walked {
  std::vector<std::string> files;
  std::vector<std::string> skipped;  // "path: why"
  std::string error = "(no error)";
  std::string path, reason;
  ErrorKind kind = ErrorKind::Other;
};

Walked WalkOf(const FakeFolders& folders, bool followLinks) {
  Walked walked;
  // Indexed by the Skipped value, so these words follow that enum's order.
  const char* const why[] = {"link", "dangling", "not regular"};
  try {
    walked.files = FilesBelow(
        "top", followLinks,
        [&](const std::string& path, Skipped skipped) {
          walked.skipped.push_back(path + ": " + why[static_cast<int>(skipped)]);
        },
        folders);
  } catch (const VkzError& error) {
    walked.error = error.what();
    walked.path = error.path();
    walked.reason = error.reason();
    walked.kind = error.kind();
  }
  return walked;
}

// Each case runs on a fresh tree. ENOENT drops just the name (b, or sub with all below it),
// leaving a and z, since up is a skipped link; any other errno throws a Walk error naming the path
// and strerror's text.
TEST(FolderWalk, OnlyAVanishedNameIsLeftOutAnyOtherErrorRefusesNamingPathAndReason) {
  const struct {
    const char* what;
    std::string path;
    bool listing;  // the error is the folder's listing's, else the look's at the name
    int error;
  } cases[] = {
      {"a file gone since the listing", "top/sub/b", false, ENOENT},
      {"a folder gone since the listing", "top/sub", true, ENOENT},
      {"a file in a folder that may be read, not searched", "top/sub/b", false, EACCES},
      {"a folder that may not be read", "top/sub", true, EACCES},
      {"a path too long", "top/sub/b", false, ENAMETOOLONG},
      {"a folder whose path is too long", "top/sub", true, ENAMETOOLONG},
      {"too many links", "top/sub/b", false, ELOOP},
      {"a bad sector", "top/sub", true, EIO},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeFolders folders;
    // The error goes either to the folder's listing or to the look at the name itself.
    if (c.listing)
      folders.listingErrors[c.path] = c.error;
    else
      folders.looks[c.path] = Look{c.error};
    const Walked walked = WalkOf(folders, false);
    if (c.error == ENOENT) {
      EXPECT_EQ(walked.error, "(no error)");
      EXPECT_EQ(walked.files, (std::vector<std::string>{"top/a", "top/z"}));
      continue;
    }
    const std::string reason = std::strerror(c.error);
    EXPECT_EQ(walked.kind, ErrorKind::Walk);
    EXPECT_EQ(walked.path, c.path);
    EXPECT_EQ(walked.reason, reason);
    EXPECT_NE(walked.error.find("\"" + c.path + "\""), std::string::npos) << walked.error;
    EXPECT_NE(walked.error.find(reason), std::string::npos) << walked.error;
  }
}

// Without following, every link is skipped as "link", whatever it points to. With following, up
// resolves to inode 1, the same as top, so the walk refuses with ELOOP at up. Retargeted to inode
// 3, up lists nothing, ke-file counts as a file and hilang as dangling.
TEST(FolderWalk, LinksAreSkippedUnlessFollowedAndALinkToAnAncestorIsALoop) {
  FakeFolders folders;
  folders.looks["top/ke-file"] = Link();
  folders.targets["top/ke-file"] = File();
  folders.looks["top/hilang"] = Link();
  folders.targets["top/hilang"] = Look{ENOENT};
  folders.looks["top/pipa"] = {0, S_IFIFO | 0600, 1, 300};

  Walked walked = WalkOf(folders, false);
  EXPECT_EQ(walked.error, "(no error)");
  EXPECT_EQ(walked.files, (std::vector<std::string>{"top/a", "top/sub/b", "top/z"}));
  EXPECT_EQ(walked.skipped, (std::vector<std::string>{"top/hilang: link", "top/ke-file: link", "top/pipa: not regular",
                                                      "top/sub/up: link"}));

  walked = WalkOf(folders, true);
  EXPECT_EQ(walked.kind, ErrorKind::Walk);
  EXPECT_EQ(walked.path, "top/sub/up");
  EXPECT_EQ(walked.reason, std::strerror(ELOOP));

  folders.targets["top/sub/up"] = Folder(3);  // a folder elsewhere, holding nothing
  walked = WalkOf(folders, true);
  EXPECT_EQ(walked.error, "(no error)");
  EXPECT_EQ(walked.files, (std::vector<std::string>{"top/a", "top/ke-file", "top/sub/b", "top/z"}));
  EXPECT_EQ(walked.skipped, (std::vector<std::string>{"top/hilang: dangling", "top/pipa: not regular"}));
}

}  // namespace
}  // namespace vkz::test
