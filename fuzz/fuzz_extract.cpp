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

#include "archive/run_state.h"
#include "archive/vector_processing_list.h"
#include "core/errors.h"
#include "fuzz/fuzz_files.h"
#include "platform/files/posix_file_system.h"
#include "support/quiet_display.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kArchiveName = "input.vkz";
constexpr const char* kTargetName = "target";

class StillClock : public vkz::Clock {
 public:
  double TimeOfDay() override { return 0.5; }
};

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

// The stored files at their stored sizes, a later file of a name replacing an
// earlier one.
std::map<std::string, uintmax_t> StoredFiles(const vkz::RunState& run) {
  std::map<std::string, uintmax_t> files;
  for (size_t i = 0; i < run.storedNames.size(); ++i)
    files[std::string(run.storedNames.at(i))] = static_cast<uintmax_t>(run.storedSizes.at(i));
  return files;
}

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

  vkz::test::QuietDisplay display;
  vkz::VectorProcessingList list({{kArchiveName, "1 KB", scratch.archive.string()}});
  vkz::PosixFileSystem files;
  StillClock clock;
  vkz::RunState run(display, list, files, clock);
  run.targetDir = scratch.target.string();
  bool unpacked = false;
  try {
    run.Decode();
    unpacked = true;
  } catch (const vkz::VkzError&) {
    // A refusal is an expected outcome; what it leaves behind is checked below.
  }

  CheckScratchRoot(scratch, data, size);
  const std::map<std::string, uintmax_t> contents = TargetContents(scratch);
  if (unpacked) {
    if (list.Count() != 0) Fail("a whole run left its entry in the list");
    if (contents != StoredFiles(run)) Fail("the target folder does not hold the stored files at their stored sizes");
  } else {
    if (list.Count() != 1) Fail("a refused archive left the list");
    if (!contents.empty()) Fail("a refused archive left a file in the target folder");
  }
  EmptyTarget(scratch);
  return 0;
}
