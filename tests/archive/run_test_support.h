#pragma once
// What the run tests share: a clock that reads what the test says, a display
// and a list that record what the run does to them, a file system that fails
// on demand, and the archive the format prescribes for a set of files, built
// with the reference coder.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "archive/file_system.h"
#include "archive/vector_processing_list.h"
#include "core/errors.h"
#include "platform/files/posix_file_system.h"
#include "support/error_of.h"
#include "support/file_bytes.h"
#include "support/quiet_display.h"
#include "support/scratch_folder.h"

namespace vkz::test {

namespace fs = std::filesystem;

struct StoredFile {
  std::string name;
  std::string bytes;
};

// The bytes of the archive of these files, laid out field by field with the
// reference payload coder.
std::string ExpectedArchive(const std::vector<StoredFile>& files);
// An archive from raw parts, for headers that no writer would make.
std::string RawArchive(int32_t lastFileIndex, const std::vector<std::pair<std::string, int32_t>>& entries,
                       const std::array<int32_t, 256>& counts, const std::string& payload);

// Reads the time of day from a list; repeats the last value when it runs out.
class ScriptedClock : public Clock {
 public:
  explicit ScriptedClock(std::vector<double> times = {0.5}) : times_(std::move(times)) {}
  double TimeOfDay() override;
  static double At(int hours, int minutes, int seconds, int milliseconds);

 private:
  std::vector<double> times_;
  size_t next_ = 0;
};

// Writes every call into a shared log, one text per event.
class RecordingDisplay : public QuietDisplay {
 public:
  explicit RecordingDisplay(std::vector<std::string>& log) : log_(log) {}
  void SetStateText(const std::string& text) override { log_.push_back("state " + text); }
  void SetStepText(const std::string& text) override { log_.push_back("step " + text); }
  void Repaint() override { log_.push_back("repaint"); }
  void EnableMainWindow() override { log_.push_back("enable"); }
  void ShowMessage(const std::string& text) override;

 private:
  void BarChanged(BarSetting setting, int32_t requested) override;

  std::vector<std::string>& log_;
};

class RecordingList : public VectorProcessingList {
 public:
  RecordingList(std::vector<std::string>& log, std::vector<ListEntry> entries)
      : VectorProcessingList(std::move(entries)), log_(log) {}
  void RemoveFirst() override {
    VectorProcessingList::RemoveFirst();
    log_.push_back("remove");
  }
  void UpdateTotalSize() override {
    VectorProcessingList::UpdateTotalSize();
    log_.push_back("total " + TotalSizeText());
  }

 private:
  std::vector<std::string>& log_;
};

// The real file system with faults put in where a test asks for them.
class FaultyFileSystem : public FileSystem {
 public:
  FileInfo Stat(const std::string& path) const override;
  std::unique_ptr<InputFile> OpenRead(const std::string& path) override;
  void CheckReplaceable(const std::string& path) const override { real.CheckReplaceable(path); }
  std::unique_ptr<OutputFile> Create(const std::string& path) override;
  std::unique_ptr<OutputGroup> CreateGroup(const std::string& folder) override;
  // Looks and openings, and the hooks they run, take turns, whichever thread
  // asks: the runs' workers open files ahead unless this is false.
  bool OpensFromAnyThread() const override { return opensAhead; }

  PosixFileSystem real;
  bool opensAhead = true;
  // Runs before the n-th opening (1, 2, ...) of a path for reading.
  std::function<void(const std::string& path, int opening)> beforeOpen;
  // Runs before the first look at a path after its first opening: its second
  // opening, or the Stat with which a compression's second pass finds a file
  // it kept from the first.
  std::function<void(const std::string& path)> beforeSecondLook;
  // Changes what a look at a path (Stat) reports.
  std::function<void(const std::string& path, FileInfo& info)> alterLook;
  // Runs once, as the first opening of a path is first read from.
  std::function<void(const std::string& path)> duringFirstReading;
  // Changes what the second opening of a path reads, the file's size and
  // times staying as they are.
  std::function<void(const std::string& path, std::string& bytes)> secondReading;
  // Every output fails with "Stream write error" once this many bytes went
  // through all outputs together.
  int64_t writeLimit = -1;
  std::vector<std::string> created;  // final paths of the outputs, files of groups included

 private:
  void Look(const std::string& path, bool opening) const;

  // Held by pointer: the tests start afresh by assigning a new one.
  std::unique_ptr<std::mutex> mutex_ = std::make_unique<std::mutex>();
  mutable std::map<std::string, int> openings_;
  mutable std::map<std::string, int> looks_;
  int64_t written_ = 0;
};

// Runs `body` in a child process as an ordinary user (uid and gid 65534 when
// this process is the superuser, who may write any file) and returns its
// result, or kCannotDropPrivileges. The child touches nothing of the parent.
inline constexpr int kCannotDropPrivileges = 99;
int AsOrdinaryUser(const std::function<int()>& body);

// Entries as the window would list these paths: own name, KB rounded up, path.
std::vector<ListEntry> EntriesFor(const std::vector<std::string>& paths);

}  // namespace vkz::test
