/*
 * Builds each run's inputs and drives the run. Put writes files into the scratch "in" folder.
 * Compress and Extract each make a fresh recording list from the given paths, fill its total and
 * clear the log, then hand the fixture's display, file system, clock and settings to a new
 * RunState.
 */
#include "run_fixture.h"

namespace vkz::test {

RunFixture::RunFixture() {
  fs::create_directory(scratch / "in");
  fs::create_directory(scratch / "out");
}

std::vector<std::string> RunFixture::Put(const std::vector<StoredFile>& stored) {
  std::vector<std::string> paths;
  for (const StoredFile& file : stored) {
    paths.push_back(In(file.name));
    WriteFile(paths.back(), file.bytes);
  }
  return paths;
}

void RunFixture::Compress(const std::vector<std::string>& paths, const std::string& archiveName,
                          const std::string& separator) {
  list = std::make_unique<RecordingList>(log, EntriesFor(paths));
  list->UpdateTotalSize();
  // Clearing after UpdateTotalSize keeps the list's own filling out of the log, so tests see only
  // the run's events.
  log.clear();
  RunState run(display, *list, files, clock);
  run.workerCount = workers;
  run.cacheBytes = cacheBytes;
  run.Encode(archiveName, separator);
}

void RunFixture::Extract(const std::vector<std::string>& archives, const std::string& target) {
  list = std::make_unique<RecordingList>(log, EntriesFor(archives));
  list->UpdateTotalSize();
  log.clear();
  RunState run(display, *list, files, clock);
  run.workerCount = workers;
  run.targetDir = target;
  run.Decode();
}

std::vector<std::string> RunFixture::OutNames() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(scratch / "out")) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace vkz::test
