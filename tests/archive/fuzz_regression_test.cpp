// Archives kept from fuzzing, replayed through the extraction run into a fresh
// folder: each must end as it did once its fault was understood, with the same
// error (or none) and exactly the same files left in the target folder.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <string>

#include "archive/error_texts.h"
#include "archive/run_state.h"
#include "archive/vector_processing_list.h"
#include "core/errors.h"
#include "platform/files/posix_file_system.h"
#include "support/quiet_display.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace vkz::test {
namespace {

class StillClock : public Clock {
 public:
  double TimeOfDay() override { return 0.5; }
};

struct Replay {
  const char* file;
  // The run's error for the archive's path; null when the archive unpacks.
  std::string (*error)(const std::string& archivePath);
  std::map<std::string, uintmax_t> leftFiles;  // name -> size
};

const Replay kReplays[] = {
    // The counts and the payload's length fit, but the payload decodes into
    // longer codes than the counts foretell, so it runs out in the third file:
    // none of the archive's files appears, not even the two completed before.
    {"short-payload-after-two-files.vkz", DamagedPayloadText, {}},
};

class FuzzRegression : public ::testing::TestWithParam<Replay> {
 protected:
  std::map<std::string, uintmax_t> TargetContents() const {
    std::map<std::string, uintmax_t> contents;
    for (const fs::directory_entry& entry : fs::directory_iterator(target_.path()))
      contents[entry.path().filename().string()] = entry.is_regular_file() ? entry.file_size() : ~uintmax_t{0};
    return contents;
  }

  ScratchFolder target_;
};

TEST_P(FuzzRegression, EndsAsExpected) {
  const Replay& replay = GetParam();
  const std::string archive = std::string(VKZ_FUZZ_REGRESSIONS) + "/" + replay.file;
  ASSERT_TRUE(fs::is_regular_file(archive)) << archive;

  QuietDisplay display;
  VectorProcessingList list({{replay.file, "1 KB", archive}});
  PosixFileSystem files;
  StillClock clock;
  RunState run(display, list, files, clock);
  run.targetDir = target_.path();
  std::string error;
  try {
    run.Decode();
  } catch (const VkzError& raised) {
    error = raised.what();
  }

  EXPECT_EQ(error, replay.error ? replay.error(archive) : std::string());
  EXPECT_EQ(list.Count(), replay.error ? 1 : 0);
  EXPECT_EQ(TargetContents(), replay.leftFiles);
}

// gtest shows the archive by its name, not by the bytes of the record.
void PrintTo(const Replay& replay, std::ostream* out) { *out << replay.file; }

INSTANTIATE_TEST_SUITE_P(Kept, FuzzRegression, ::testing::ValuesIn(kReplays),
                         [](const ::testing::TestParamInfo<Replay>& info) {
                           std::string name = fs::path(info.param.file).stem().string();
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
}  // namespace vkz::test
