#include "platform/files/posix_file_system.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "archive/run_messages.h"
#include "core/errors.h"

namespace vkz {
namespace {

std::string Reason(int error) { return std::strerror(error); }

FileKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::Regular;
  if (S_ISDIR(mode)) return FileKind::Folder;
  return FileKind::Other;
}

class PosixInputFile : public InputFile {
 public:
  explicit PosixInputFile(int fd) : fd_(fd) {}
  ~PosixInputFile() override { ::close(fd_); }

  size_t Read(uint8_t* buffer, size_t capacity) override {
    for (;;) {
      const ssize_t n = ::read(fd_, buffer, capacity);
      if (n >= 0) return static_cast<size_t>(n);
      if (errno != EINTR) throw VkzError(kStreamReadError);
    }
  }

  int64_t Size() const override {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) throw VkzError(kStreamReadError);
    return st.st_size;
  }

 private:
  int fd_;
};

class PosixOutputFile : public OutputFile {
 public:
  PosixOutputFile(int fd, std::string temporaryPath, std::string finalPath)
      : fd_(fd), temporaryPath_(std::move(temporaryPath)), finalPath_(std::move(finalPath)) {}

  ~PosixOutputFile() override {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) ::unlink(temporaryPath_.c_str());
  }

  void Write(const uint8_t* data, size_t size) override {
    while (size > 0) {
      const ssize_t n = ::write(fd_, data, size);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) throw VkzError(kStreamWriteError);
      data += n;
      size -= static_cast<size_t>(n);
      written_ += n;
    }
  }

  int64_t Size() const override { return written_; }

  void Commit() override {
    const int fd = fd_;
    fd_ = -1;
    // Some file systems report a failed write only when the file is closed.
    if (::close(fd) != 0) throw VkzError(kStreamWriteError);
    if (::rename(temporaryPath_.c_str(), finalPath_.c_str()) != 0)
      throw VkzError(CannotCreateText(finalPath_, Reason(errno)));
    committed_ = true;
  }

 private:
  int fd_;
  std::string temporaryPath_;
  std::string finalPath_;
  int64_t written_ = 0;
  bool committed_ = false;
};

// A hidden name beside the final one, so that the rename stays within one
// file system. The final name is shortened so the result fits a name's limit.
std::string TemporaryPathFor(const std::string& path, std::mt19937_64& random) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string tag;
  for (int i = 0; i < 8; ++i) tag += kLetters[random() % (sizeof kLetters - 1)];
  return folder + "." + name.substr(0, 128) + "." + tag + ".vkz-part";
}

}  // namespace

FileInfo PosixFileSystem::Stat(const std::string& path) const {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return {KindOf(st.st_mode), st.st_size, static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

std::unique_ptr<InputFile> PosixFileSystem::OpenRead(const std::string& path) {
  // Non-blocking, so that a FIFO put in the file's place after it was checked
  // cannot hang the open; the check below then refuses it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) throw VkzError(CannotOpenText(path, Reason(errno)));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw VkzError(NotRegularFileText(path));
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return std::make_unique<PosixInputFile>(fd);
}

std::unique_ptr<OutputFile> PosixFileSystem::Create(const std::string& path) {
  struct stat existing {};
  const bool exists = ::lstat(path.c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode)) throw VkzError(NotRegularFileText(path));

  static std::mt19937_64 random{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temporaryPath = TemporaryPathFor(path, random);
    const int fd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) throw VkzError(CannotCreateText(path, Reason(errno)));
    // A replaced file keeps its permissions.
    if (exists && S_ISREG(existing.st_mode)) ::fchmod(fd, existing.st_mode & 07777);
    return std::make_unique<PosixOutputFile>(fd, temporaryPath, path);
  }
  throw VkzError(CannotCreateText(path, Reason(EEXIST)));
}

}  // namespace vkz
