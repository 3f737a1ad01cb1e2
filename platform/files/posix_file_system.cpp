#include "platform/files/posix_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "archive/error_texts.h"
#include "core/errors.h"
#include "platform/files/posix_outputs.h"

namespace vkz {
namespace {

std::string Reason(int error) { return std::strerror(error); }

FileKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::Regular;
  if (S_ISDIR(mode)) return FileKind::Folder;
  return FileKind::Other;
}

int64_t Nanoseconds(const timespec& time) { return int64_t{time.tv_sec} * 1000000000 + time.tv_nsec; }

FileInfo InfoOf(const struct stat& st) {
  return {KindOf(st.st_mode),
          st.st_size,
          static_cast<uint64_t>(st.st_dev),
          static_cast<uint64_t>(st.st_ino),
          Nanoseconds(st.st_mtim),
          Nanoseconds(st.st_ctim)};
}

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
    for (;;) {
      const ssize_t n = ::read(fd_, buffer, capacity);
      if (n >= 0) return static_cast<size_t>(n);
      if (errno != EINTR) throw VkzError(ErrorKind::Read, kStreamReadError, path_, Reason(errno));
    }
  }

  int64_t Size() const override { return Info().size; }

  FileInfo Info() const override {
    if (!read_) return opened_;
    struct stat st {};
    if (::fstat(fd_, &st) != 0) throw VkzError(ErrorKind::Read, kStreamReadError, path_, Reason(errno));
    return InfoOf(st);
  }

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
