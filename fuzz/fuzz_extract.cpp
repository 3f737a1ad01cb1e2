// Arbitrary bytes, unpacked as an archive by the extraction run. Whatever the
// bytes claim, the run may only
//   - unpack them into the target folder as plain files, one for each stored
//     name, each as long as its stored size, or
//   - refuse them with a VkzError, leaving none of their files (a damaged
//     payload shows only once it is decoded, so files are finished before the
//     refusal, but only a whole archive puts its files in place);
// it never writes beside the target folder, never leaves a temporary file,
// never touches the archive, and never crashes, hangs or allocates without
// bound (the sanitizers and libFuzzer's limits watch those).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "archive/engine.h"
#include "core/errors.h"
#include "fuzz/fuzz_files.h"
#include "platform/files/posix_file_system.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kArchiveName = "input.vkz";
constexpr const char* kTargetName = "target";

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz_extract: %s\n", what.c_str());
  std::abort();
}

// A private folder, in memory when the system offers one, holding only the
// archive and the target folder; removed when the fuzzer exits normally.
struct Scratch {
  fs::path root;
  fs::path archive;
  fs::path target;
};

const Scratch& TheScratch() {
  static const Scratch* const scratch = [] {
    const fs::path root = vkz::fuzz::ScratchFolder("vkz-fuzz");
    const Scratch* made = new Scratch{root, root / kArchiveName, root / kTargetName};
    fs::create_directory(made->target);
    return made;
  }();
  return *scratch;
}

// Name -> size of every entry of the target folder; anything but a plain
// regular file there is a fault.
std::map<std::string, uintmax_t> TargetContents(const Scratch& scratch) {
  std::map<std::string, uintmax_t> contents;
  for (const fs::directory_entry& entry : fs::directory_iterator(scratch.target)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file() || entry.is_symlink()) Fail("not a regular file in the target folder: " + name);
    contents[name] = entry.file_size();
  }
  return contents;
}

void CheckScratchRoot(const Scratch& scratch, const uint8_t* data, size_t size) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(scratch.root))
    names.insert(entry.path().filename().string());
  if (names != std::set<std::string>{kArchiveName, kTargetName}) Fail("something was written beside the target folder");
  if (!fs::is_directory(fs::symlink_status(scratch.target))) Fail("the target folder was replaced");
  if (vkz::fuzz::ReadWholeFile(scratch.archive) != std::vector<uint8_t>(data, data + size))
    Fail("the archive was changed");
}

// The stored files at their stored sizes, as the header gave them.
class StoredFiles : public vkz::ExtractionObserver {
 public:
  void HeaderRead(const vkz::ArchiveHeader& header, int64_t /*payloadBytes*/) override {
    for (size_t i = 0; i < header.storedNames.size(); ++i)
      sizes[std::string(header.storedNames.at(i))] = static_cast<uintmax_t>(header.storedSizes.at(i));
  }
  std::map<std::string, uintmax_t> sizes;
};

void EmptyTarget(const Scratch& scratch) {
  for (const fs::directory_entry& entry : fs::directory_iterator(scratch.target)) fs::remove_all(entry.path());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Scratch& scratch = TheScratch();
  {
    std::ofstream out(scratch.archive, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) Fail("cannot write the archive");
  }

  vkz::PosixFileSystem files;
  vkz::ExtractionRequest request;
  request.archivePath = scratch.archive.string();
  request.targetDir = scratch.target.string();
  StoredFiles stored;
  bool unpacked = false;
  try {
    vkz::Extract(request, files, stored);
    unpacked = true;
  } catch (const vkz::VkzError&) {
    // A refusal is an expected outcome; what it leaves behind is checked below.
  }

  CheckScratchRoot(scratch, data, size);
  const std::map<std::string, uintmax_t> contents = TargetContents(scratch);
  if (unpacked && contents != stored.sizes)
    Fail("the target folder does not hold the stored files at their stored sizes");
  if (!unpacked && !contents.empty()) Fail("a refused archive left a file in the target folder");
  EmptyTarget(scratch);
  return 0;
}
