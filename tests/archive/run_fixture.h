#pragma once
#include <gtest/gtest.h>

#include "archive/run_state.h"
#include "run_test_support.h"

namespace vkz::test {

// A scratch folder with an "in" folder for the files to pack and an "out"
// folder to unpack into, and the run's world around them.
class RunFixture : public ::testing::Test {
 protected:
  RunFixture();

  // Writes the files into "in" and returns their paths, in order.
  std::vector<std::string> Put(const std::vector<StoredFile>& files);
  // Packs the paths into `archiveName`; the log starts after the list was filled.
  void Compress(const std::vector<std::string>& paths, const std::string& archiveName,
                const std::string& separator = ".");
  void Extract(const std::vector<std::string>& archives, const std::string& target);

  std::string In(const std::string& name) const { return scratch / ("in/" + name); }
  std::string Out(const std::string& name) const { return scratch / ("out/" + name); }
  std::vector<std::string> OutNames() const;

  ScratchFolder scratch;
  std::vector<std::string> log;
  RecordingDisplay display{log};
  FaultyFileSystem files;
  ScriptedClock clock;
  std::unique_ptr<RecordingList> list;
  // What the runs of Compress and Extract are given.
  int workers = 0;
  int64_t cacheBytes = RunState::kDefaultCacheBytes;
};

}  // namespace vkz::test
