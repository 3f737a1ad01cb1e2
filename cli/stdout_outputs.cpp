/*
 * Sends a run's output to standard output instead of files. StdoutFile writes each block straight
 * through and counts its bytes. During extraction, each group routes wanted names to a StdoutFile
 * and the rest to a discarding group, and it records in found_ each name it meets, so that
 * NamesNotFound can list the others.
 */
#include "cli/stdout_outputs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "archive/discarding_file_system.h"
#include "archive/error_texts.h"
#include "core/errors.h"
#include "platform/files/posix_plumbing.h"

namespace vkz::cli {
namespace {

// How messages name standard output.
constexpr const char* kStandardOutputName = "keluaran standar";

class StdoutFile : public OutputFile {
 public:
  void Write(const uint8_t* data, size_t size) override {
    posix::WriteAll(STDOUT_FILENO, data, size, kStandardOutputName);
    // The bytes are counted only after WriteAll returns, so Size covers what actually went out.
    written_ += static_cast<int64_t>(size);
  }
  int64_t Size() const override { return written_; }
  // There is nothing to commit: the bytes are already out.
  void Commit() override {}

 private:
  int64_t written_ = 0;
};

}  // namespace

std::unique_ptr<OutputFile> StandardOutputArchive() { return std::make_unique<StdoutFile>(); }

FileInfo StandardOutputInfo() {
  struct stat st {};
  if (::fstat(STDOUT_FILENO, &st) != 0) return {};
  FileInfo info;
  info.kind = S_ISREG(st.st_mode) ? FileKind::Regular : FileKind::Other;
  info.device = static_cast<uint64_t>(st.st_dev);
  info.inode = static_cast<uint64_t>(st.st_ino);
  return info;
}

// Writes the wanted files out as they come and discards the rest: extraction
// to standard output runs every check of an extraction, as `vkz t` does.
class StdoutExtractionFileSystem::Group : public OutputGroup {
 public:
  Group(StdoutExtractionFileSystem& owner, std::unique_ptr<OutputGroup> discarded)
      : owner_(owner), discarded_(std::move(discarded)) {}

  void CheckReplaceable(const std::string&) override {}
  std::unique_ptr<OutputFile> Create(const std::string& name) override {
    // An empty `wanted_` means every file. Names outside a non-empty set still go through the
    // discarding group, so their bytes are decoded and checked.
    if (!owner_.wanted_.empty() && owner_.wanted_.count(name) == 0) return discarded_->Create(name);
    owner_.found_.insert(name);
    return std::make_unique<StdoutFile>();
  }
  void Commit() override {}

 private:
  StdoutExtractionFileSystem& owner_;
  std::unique_ptr<OutputGroup> discarded_;
};

StdoutExtractionFileSystem::StdoutExtractionFileSystem(FileSystem& inner, const std::vector<std::string>& names)
    : inner_(inner), names_(names), wanted_(names.begin(), names.end()) {}

// Only the compression run creates single files; nothing reaches the disk here.
std::unique_ptr<OutputFile> StdoutExtractionFileSystem::Create(const std::string& path) {
  return DiscardingFileSystem(inner_).Create(path);
}

std::unique_ptr<OutputGroup> StdoutExtractionFileSystem::CreateGroup(const std::string& folder) {
  DiscardingFileSystem discarding(inner_);
  return std::make_unique<Group>(*this, discarding.CreateGroup(folder));
}

std::vector<std::string> StdoutExtractionFileSystem::NamesNotFound() const {
  std::vector<std::string> missing;
  std::set<std::string> reported;
  for (const std::string& name : names_)
    if (found_.count(name) == 0 && reported.insert(name).second) missing.push_back(name);
  return missing;
}

}  // namespace vkz::cli
