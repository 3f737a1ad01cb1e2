/*
 * Provides the temporary file that holds standard input. CreateUnnamedFile tries an O_TMPFILE file
 * in TemporaryFolder; when the file system refuses that kind of file, it creates a hidden file
 * there instead and unlinks it at once. ReaderFromStart wraps the descriptor in a PositionedInput,
 * whose pread calls keep their own offset, so several readers of one descriptor do not disturb one
 * another.
 */
#include "cli/unnamed_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "archive/error_texts.h"
#include "core/errors.h"
#include "platform/files/interrupt_cleanup.h"
#include "platform/files/posix_plumbing.h"

namespace vkz::cli {
namespace {

class PositionedInput : public InputFile {
 public:
  PositionedInput(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}

  size_t Read(uint8_t* buffer, size_t capacity) override {
    for (;;) {
      // pread leaves the descriptor's shared offset alone.
      const ssize_t n = ::pread(fd_, buffer, capacity, offset_);
      if (n >= 0) {
        offset_ += n;
        return static_cast<size_t>(n);
      }
      if (errno != EINTR) throw VkzError(ErrorKind::Read, kStreamReadError, path_, std::strerror(errno));
    }
  }
  int64_t Size() const override { return Info().size; }
  FileInfo Info() const override { return InfoOfUnnamed(fd_, path_); }

 private:
  int fd_;
  std::string path_;
  off_t offset_ = 0;
};

}  // namespace

std::string TemporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset.
  return folder != nullptr && folder[0] != '\0' ? folder : "/tmp";
}

void ThrowCannotHold(const std::string& what, const std::string& folder, int error) {
  throw VkzError(ErrorKind::Create,
                 what + " tidak dapat ditampung sementara di \"" + folder + "\": " + std::strerror(error), folder,
                 std::strerror(error));
}

// Until the named fallback is unlinked, an interrupt removes it.
int CreateUnnamedFile(const std::string& what) {
  const std::string folder = TemporaryFolder();
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  // Only these errors mean O_TMPFILE is unsupported here. Any other error, such as a missing
  // folder or a refused permission, fails at once.
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) ThrowCannotHold(what, folder, errno);
  int named = -1;
  const int error = posix::WithFreeHiddenName("vkz-stdin", [&](const std::string& hidden) {
    const std::string path = PathInFolder(folder, hidden);
    const TemporaryName registered(path, TemporaryKind::File);
    named = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (named < 0) return errno;
    ::unlink(path.c_str());
    return 0;
  });
  if (error != 0) ThrowCannotHold(what, folder, error);
  return named;
}

std::unique_ptr<InputFile> ReaderFromStart(int fd, const std::string& path) {
  return std::make_unique<PositionedInput>(fd, path);
}

FileInfo InfoOfUnnamed(int fd, const std::string& path) {
  FileInfo info = posix::InfoOfOpen(fd, path);
  if (info.kind == FileKind::Folder) info.kind = FileKind::Other;
  return info;
}

}  // namespace vkz::cli
