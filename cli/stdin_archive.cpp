#include "cli/stdin_archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "archive/archive_header.h"
#include "archive/error_texts.h"
#include "cli/command_line.h"
#include "core/errors.h"
#include "platform/files/interrupt_cleanup.h"
#include "platform/files/posix_plumbing.h"

namespace vkz::cli {
namespace {

constexpr size_t kBlock = 65536;

std::string TemporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder != nullptr && folder[0] != '\0' ? folder : "/tmp";
}

[[noreturn]] void ThrowCannotHold(const std::string& folder, int error) {
  throw VkzError(
      ErrorKind::Create,
      "Arsip dari masukan standar tidak dapat ditampung sementara di \"" + folder + "\": " + std::strerror(error),
      folder, std::strerror(error));
}

// An unnamed file in `folder`. Where the file system has no anonymous files,
// a named one, registered for removal on an interrupt until it is unlinked a
// moment after its creation.
int CreateUnnamed(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) ThrowCannotHold(folder, errno);
  int named = -1;
  const int error = posix::WithFreeHiddenName("vkz-stdin", [&](const std::string& hidden) {
    const std::string path = PathInFolder(folder, hidden);
    const TemporaryName registered(path, TemporaryKind::File);
    named = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (named < 0) return errno;
    ::unlink(path.c_str());
    return 0;
  });
  if (error != 0) ThrowCannotHold(folder, error);
  return named;
}

size_t ReadSome(int fd, uint8_t* buffer, size_t capacity) {
  return posix::ReadSome(fd, buffer, capacity, kStandardStream);
}

// Standard input, every byte read from it also written to the copy.
class CopyingStdin : public ByteSource {
 public:
  CopyingStdin(int copy, const std::string& folder) : copy_(copy), folder_(folder) {}

  size_t Read(uint8_t* buffer, size_t capacity) override {
    const size_t n = ReadSome(STDIN_FILENO, buffer, capacity);
    for (size_t done = 0; done < n;) {
      const ssize_t written = ::write(copy_, buffer + done, n - done);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) ThrowCannotHold(folder_, written < 0 ? errno : ENOSPC);
      done += static_cast<size_t>(written);
    }
    return n;
  }

 private:
  int copy_;
  const std::string& folder_;
};

// Exactly the payload's bytes, in blocks; then standard input must end.
void CopyPayload(CopyingStdin& in, const PayloadLength& payload) {
  std::vector<uint8_t> buffer(kBlock);
  int64_t copied = 0;
  while (copied < payload.written) {
    const size_t n = in.Read(buffer.data(), static_cast<size_t>(std::min<int64_t>(kBlock, payload.written - copied)));
    if (n == 0) break;
    copied += static_cast<int64_t>(n);
  }
  if (copied < payload.shortest)
    throw VkzError(ErrorKind::Damaged, DamagedPayloadText(kStandardStream), kStandardStream);
  uint8_t more = 0;
  if (copied == payload.written && ReadSome(STDIN_FILENO, &more, 1) > 0)
    throw VkzError(ErrorKind::Damaged, BytesAfterPayloadText(kStandardStream), kStandardStream);
}

// The archive on standard input, in an unnamed file: its header is read and
// checked first, as it arrives, and given up at its first false entry, so
// that a stream that is no archive is neither copied nor read to its end.
// The header takes memory only as its entries arrive, about as much as they
// took on the stream (a packed name, its size, a slot in the table of names);
// the format bounds it at 2^31 - 1 entries. What is no archive ends sooner:
// an entry must hold a new safe name and a size that keeps the sizes' total
// below 2^31, so zeros end at the first entry and repeated text at the
// second. Then exactly the payload's computed length is copied, never more.
int CopyOfStdin() {
  const std::string folder = TemporaryFolder();
  const int fd = CreateUnnamed(folder);
  try {
    CopyingStdin in(fd, folder);
    ClampingBar bar;
    const ArchiveHeader header = ReadArchiveHeader(in, std::nullopt, kStandardStream, bar);
    CopyPayload(in, PayloadLengthOf(header.freqTable));
  } catch (...) {
    ::close(fd);
    throw;
  }
  return fd;
}

FileInfo InfoOf(int fd) {
  FileInfo info = posix::InfoOfOpen(fd, kStandardStream);
  // Standard input is an archive to read or nothing.
  if (info.kind == FileKind::Folder) info.kind = FileKind::Other;
  return info;
}

// Reads from offset 0 by position, so that the archive can be opened again
// (a check, then the run) and the descriptor is never moved.
class PositionedInput : public InputFile {
 public:
  explicit PositionedInput(int fd) : fd_(fd) {}

  size_t Read(uint8_t* buffer, size_t capacity) override {
    for (;;) {
      const ssize_t n = ::pread(fd_, buffer, capacity, offset_);
      if (n >= 0) {
        offset_ += n;
        return static_cast<size_t>(n);
      }
      if (errno != EINTR) throw VkzError(ErrorKind::Read, kStreamReadError, kStandardStream, std::strerror(errno));
    }
  }
  int64_t Size() const override { return Info().size; }
  FileInfo Info() const override { return InfoOf(fd_); }

 private:
  int fd_;
  off_t offset_ = 0;
};

}  // namespace

StdinArchiveFileSystem::StdinArchiveFileSystem(FileSystem& inner, bool used) : inner_(inner) {
  if (!used) return;
  if (::isatty(STDIN_FILENO))
    throw VkzError("Arsip tidak dibaca dari terminal: alihkan masukan standar dari file atau pipa");
  struct stat st {};
  const bool regularFromItsStart =
      ::fstat(STDIN_FILENO, &st) == 0 && S_ISREG(st.st_mode) && ::lseek(STDIN_FILENO, 0, SEEK_CUR) == 0;
  if (regularFromItsStart) {
    fd_ = STDIN_FILENO;
  } else {
    fd_ = CopyOfStdin();
    ownsFd_ = true;
  }
}

StdinArchiveFileSystem::~StdinArchiveFileSystem() {
  if (ownsFd_) ::close(fd_);
}

bool StdinArchiveFileSystem::IsStdin(const std::string& path) const { return fd_ >= 0 && path == kStandardStream; }

FileInfo StdinArchiveFileSystem::Stat(const std::string& path) const {
  return IsStdin(path) ? InfoOf(fd_) : inner_.Stat(path);
}

std::unique_ptr<InputFile> StdinArchiveFileSystem::OpenRead(const std::string& path) {
  if (IsStdin(path)) return std::make_unique<PositionedInput>(fd_);
  return inner_.OpenRead(path);
}

}  // namespace vkz::cli
