/*
 * Builds the archive bytes the format prescribes for a set of files, and supplies the doubles the
 * run tests plug in: a clock read from a list, a display that logs its events, and a file system
 * wrapped around the real one. ExpectedArchive counts byte frequencies over every file with one
 * HuffmanState, then builds the tree and codes once and encodes all files through one writer
 * behind a header from RawArchive. FaultyFileSystem's Stat and OpenRead take one mutex, count
 * looks and openings per path, and fire the test's hooks at the first, second or n-th of them.
 * Every output it creates adds to one shared byte counter that is checked against writeLimit.
 */
#include "run_test_support.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "archive/error_texts.h"
#include "archive/format.h"
#include "archive/total_size.h"
#include "core/errors.h"
#include "support/literal_payload.h"
#include "support/memory_streams.h"

namespace vkz::test {

namespace {

// Every integer field of the archive goes through StoreInt32 from the format header, so this
// matches the reader's layout by construction.
void Append32(std::string& out, int32_t value) {
  uint8_t field[4];
  StoreInt32(field, value);
  out.append(reinterpret_cast<const char*>(field), 4);
}

}  // namespace

std::string RawArchive(int32_t lastFileIndex, const std::vector<std::pair<std::string, int32_t>>& entries,
                       const std::array<int32_t, 256>& counts, const std::string& payload) {
  // Header order: the last file index; then, for each entry, a name block followed by its 32-bit
  // size; then the 256 counts in byte-value order; then the payload unchanged.
  std::string archive;
  Append32(archive, lastFileIndex);
  for (const auto& [name, size] : entries) {
    // The block is zero-filled, so bytes past the name stay zero. The first byte keeps only the
    // low 8 bits of name.size(), and the copy needs the name to fit in the block after that byte.
    NameBlock block{};
    block[0] = static_cast<uint8_t>(name.size());
    std::copy(name.begin(), name.end(), block.begin() + 1);
    archive.append(reinterpret_cast<const char*>(block.data()), block.size());
    Append32(archive, size);
  }
  for (int32_t count : counts) Append32(archive, count);
  return archive + payload;
}

std::string ExpectedArchive(const std::vector<StoredFile>& files) {
  HuffmanState state;
  state.ResetTables();
  // CountFrequencies reports its progress to a bar, which is given INT32_MAX as its maximum.
  ClampingBar bar;
  bar.SetMaximum(INT32_MAX);
  std::vector<std::pair<std::string, int32_t>> entries;
  // Counts accumulate across all files, so one tree and one code table serve the whole archive,
  // matching the single table of 256 counts in the header.
  for (const StoredFile& file : files) {
    MemorySource source(reinterpret_cast<const uint8_t*>(file.bytes.data()), file.bytes.size());
    state.CountFrequencies(source, bar);
    entries.emplace_back(file.name, static_cast<int32_t>(file.bytes.size()));
  }
  // The tree needs the counts and the codes need the tree; the writer reads codeTable, so
  // AssignCodes runs before any Encode.
  state.FillList();
  state.BuildTree();
  state.AssignCodes();
  VectorSink payload;
  LiteralPayloadWriter writer(state.codeTable, payload);
  // One writer spans every file and Finish is called once after the last, so the payload is a
  // single stream with a single final flush.
  for (const StoredFile& file : files)
    writer.Encode(reinterpret_cast<const uint8_t*>(file.bytes.data()), file.bytes.size());
  writer.Finish();
  // The last index is size minus 1, so an empty file set writes -1.
  return RawArchive(static_cast<int32_t>(files.size()) - 1, entries, state.freqTable,
                    std::string(payload.bytes.begin(), payload.bytes.end()));
}

double ScriptedClock::TimeOfDay() {
  // Requires a non-empty times_. The index is clamped to the last entry while next_ keeps growing,
  // so for {0.1, 0.2} the calls return 0.1, 0.2, 0.2, 0.2.
  const double time = times_[std::min(next_, times_.size() - 1)];
  ++next_;
  return time;
}

double ScriptedClock::At(int hours, int minutes, int seconds, int milliseconds) {
  // A fraction of a day: 12:00:00.000 gives 43200000 / 86400000 = 0.5, the constructor's default.
  return (((hours * 60.0 + minutes) * 60.0 + seconds) * 1000.0 + milliseconds) / 86400000.0;
}

void RecordingDisplay::BarChanged(BarSetting setting, int32_t requested) {
  switch (setting) {
    case BarSetting::Minimum: log_.push_back("min " + std::to_string(requested)); break;
    case BarSetting::Maximum: log_.push_back("max " + std::to_string(requested)); break;
    // Position logs Position() rather than the requested value, so the log shows what the display
    // reports.
    case BarSetting::Position: log_.push_back("pos " + std::to_string(Position())); break;
  }
}

void RecordingDisplay::ShowMessage(const std::string& text) {
  QuietDisplay::ShowMessage(text);
  log_.push_back("message");
}

namespace {

// Bytes are counted before the real write, so the write that crosses the limit throws and none of
// its bytes reach the file. With a limit of 10 and two writes of 6, the second brings written_ to
// 12 and throws, leaving 6 bytes. A negative limit turns the check off.
class LimitedOutput : public OutputFile {
 public:
  LimitedOutput(std::unique_ptr<OutputFile> real, int64_t limit, int64_t& written)
      : real_(std::move(real)), limit_(limit), written_(written) {}
  void Write(const uint8_t* data, size_t size) override {
    written_ += static_cast<int64_t>(size);
    if (limit_ >= 0 && written_ > limit_) throw VkzError(kStreamWriteError);
    real_->Write(data, size);
  }
  int64_t Size() const override { return real_->Size(); }
  void Commit() override { real_->Commit(); }

 private:
  std::unique_ptr<OutputFile> real_;
  int64_t limit_;
  int64_t& written_;
};

}  // namespace

// Called with mutex_ held. A Stat before any opening is ignored; only an opening starts a path's
// count. After that, each Stat or opening adds one, and the hook runs on the look that brings the
// count to 2, the first look after the first opening.
void FaultyFileSystem::Look(const std::string& path, bool opening) const {
  const auto found = looks_.find(path);
  if (found == looks_.end()) {
    if (opening) looks_[path] = 1;
    return;
  }
  if (++found->second == 2 && beforeSecondLook) beforeSecondLook(path);
}

FileInfo FaultyFileSystem::Stat(const std::string& path) const {
  const std::lock_guard<std::mutex> turn(*mutex_);
  Look(path, false);
  FileInfo info = real.Stat(path);
  if (alterLook) alterLook(path, info);
  return info;
}

namespace {

// The file's own size and times, other bytes.
class AlteredInput : public InputFile {
 public:
  AlteredInput(std::unique_ptr<InputFile> real, std::string bytes) : real_(std::move(real)), bytes_(std::move(bytes)) {}
  // Replacement bytes are served from offset_ while Size and Info come from the real file, so a
  // reader sees new content under the old size and times.
  size_t Read(uint8_t* buffer, size_t capacity) override {
    const size_t n = std::min(capacity, bytes_.size() - offset_);
    std::memcpy(buffer, bytes_.data() + offset_, n);
    offset_ += n;
    return n;
  }
  int64_t Size() const override { return real_->Size(); }
  FileInfo Info() const override { return real_->Info(); }

 private:
  std::unique_ptr<InputFile> real_;
  std::string bytes_;
  size_t offset_ = 0;
};

// Runs a hook as it is first read from.
class HookedInput : public InputFile {
 public:
  HookedInput(std::unique_ptr<InputFile> real, std::function<void()> hook)
      : real_(std::move(real)), hook_(std::move(hook)) {}
  size_t Read(uint8_t* buffer, size_t capacity) override {
    // std::exchange empties hook_ before the call, so the hook runs at most once even if it
    // throws; it runs outside the file system's mutex.
    if (hook_) std::exchange(hook_, nullptr)();
    return real_->Read(buffer, capacity);
  }
  int64_t Size() const override { return real_->Size(); }
  FileInfo Info() const override { return real_->Info(); }

 private:
  std::unique_ptr<InputFile> real_;
  std::function<void()> hook_;
};

}  // namespace

std::unique_ptr<InputFile> FaultyFileSystem::OpenRead(const std::string& path) {
  const std::lock_guard<std::mutex> turn(*mutex_);
  Look(path, true);
  // Openings are numbered from 1 per path, and beforeOpen sees the number before the real open, so
  // it can still change or remove the file.
  const int opening = ++openings_[path];
  if (beforeOpen) beforeOpen(path, opening);
  std::unique_ptr<InputFile> file = real.OpenRead(path);
  // The lambda captures this, so the file system must outlive the returned file; a first opening
  // never reaches secondReading.
  if (opening == 1 && duringFirstReading)
    return std::make_unique<HookedInput>(std::move(file), [this, path] { duringFirstReading(path); });
  if (opening != 2 || !secondReading) return file;
  // The current bytes are read whole outside this object's counters, edited by the hook, and
  // served instead of the real stream.
  std::string bytes = ReadFile(path);
  secondReading(path, bytes);
  return std::make_unique<AlteredInput>(std::move(file), std::move(bytes));
}

std::unique_ptr<OutputFile> FaultyFileSystem::Create(const std::string& path) {
  // The path is recorded before the real create, so a create that throws still appears in created.
  created.push_back(path);
  return std::make_unique<LimitedOutput>(real.Create(path), writeLimit, written_);
}

namespace {

class LimitedGroup : public OutputGroup {
 public:
  LimitedGroup(FaultyFileSystem& files, std::string folder, int64_t& written)
      : files_(files), folder_(std::move(folder)), real_(files.real.CreateGroup(folder_)), written_(written) {}
  void CheckReplaceable(const std::string& name) override { real_->CheckReplaceable(name); }
  std::unique_ptr<OutputFile> Create(const std::string& name) override {
    // Full paths are recorded, so plain and grouped outputs share one list; the real group's
    // Create gets the bare name.
    files_.created.push_back(PathInFolder(folder_, name));
    return std::make_unique<LimitedOutput>(real_->Create(name), files_.writeLimit, written_);
  }
  void Commit() override { real_->Commit(); }

 private:
  FaultyFileSystem& files_;
  std::string folder_;
  std::unique_ptr<OutputGroup> real_;
  int64_t& written_;
};

}  // namespace

std::unique_ptr<OutputGroup> FaultyFileSystem::CreateGroup(const std::string& folder) {
  return std::make_unique<LimitedGroup>(*this, folder, written_);
}

int AsOrdinaryUser(const std::function<int()>& body) {
  // The forked child works on a copy of the parent's memory. setgroups comes first and setgid
  // before setuid, because a process that has dropped its uid can no longer change its groups; a
  // process that is not the superuser runs body unchanged.
  const pid_t child = fork();
  if (child < 0) return kCannotDropPrivileges;
  if (child == 0) {
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
      _exit(kCannotDropPrivileges);
    int result = 1;
    // An exception leaves the result at 1, and _exit skips the copied state's destructors and exit
    // handlers.
    try {
      result = body();
    } catch (...) {
    }
    _exit(result);
  }
  int status = 0;
  // -1 when the wait fails or the child ended by a signal; otherwise the exit status, which
  // carries only the low 8 bits of body's result.
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

std::vector<ListEntry> EntriesFor(const std::vector<std::string>& paths) {
  std::vector<ListEntry> entries;
  // A fresh PosixFileSystem is used, so no test hooks or counts are touched; anything that is not
  // a regular file is listed as 0 KB.
  PosixFileSystem files;
  for (const std::string& path : paths) {
    const FileInfo info = files.Stat(path);
    entries.push_back({BareFileName(path), FileSizeText(info.kind == FileKind::Regular ? info.size : 0), path});
  }
  return entries;
}

}  // namespace vkz::test
