#include "platform/files/posix_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "archive/error_texts.h"
#include "core/errors.h"
#include "platform/files/posix_outputs.h"
#include "platform/files/posix_plumbing.h"

namespace vkz {
namespace {

using posix::InfoOf;
using posix::Reason;

// Until its first read, the file is what the look at the open found: nothing
// read in between could disagree with it, so a second look would cost a
// system call for each of thousands of small files and tell nothing more.
class PosixInputFile : public InputFile {
 public:
  PosixInputFile(int fd, std::string path, const struct stat& opened)
      : fd_(fd), path_(std::move(path)), opened_(InfoOf(opened)) {}
  ~PosixInputFile() override { ::close(fd_); }

  size_t Read(uint8_t* buffer, size_t capacity) override {
    read_ = true;
    return posix::ReadSome(fd_, buffer, capacity, path_);
  }

  int64_t Size() const override { return Info().size; }

  FileInfo Info() const override { return read_ ? posix::InfoOfOpen(fd_, path_) : opened_; }

 private:
  int fd_;
  std::string path_;
  FileInfo opened_;
  bool read_ = false;
};

}  // namespace

FileInfo PosixFileSystem::Stat(const std::string& path) const {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return InfoOf(st);
}

std::unique_ptr<InputFile> PosixFileSystem::OpenRead(const std::string& path) {
  // Non-blocking, so that a FIFO put in the file's place after it was checked
  // cannot hang the open; the check below then refuses it. The flag stays:
  // reads of a regular file never wait for a writer, whatever it says.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    const int error = errno;
    throw VkzError(ErrorKind::Open, CannotOpenText(path, Reason(error)), path, Reason(error));
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw VkzError(ErrorKind::Open, NotRegularFileText(path), path);
  }
  return std::make_unique<PosixInputFile>(fd, path, st);
}

void PosixFileSystem::CheckReplaceable(const std::string& path) const { CheckReplaceablePath(path, replace_); }

std::unique_ptr<OutputFile> PosixFileSystem::Create(const std::string& path) {
  return CreateOutputFile(path, {anonymousOutputs_, replace_, sync_});
}

std::unique_ptr<OutputGroup> PosixFileSystem::CreateGroup(const std::string& folder) {
  return CreateOutputGroup(folder, {anonymousOutputs_, replace_, sync_});
}

}  // namespace vkz
