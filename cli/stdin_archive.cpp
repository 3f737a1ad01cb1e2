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
#include "cli/unnamed_file.h"
#include "core/errors.h"
#include "platform/files/posix_plumbing.h"

namespace vkz::cli {
namespace {

constexpr size_t kBlock = 65536;
constexpr const char* kWhat = "Arsip dari masukan standar";

size_t ReadSome(int fd, uint8_t* buffer, size_t capacity) {
  return posix::ReadSome(fd, buffer, capacity, kStandardStream);
}

// Standard input, every byte read from it also written to the copy.
class CopyingStdin : public ByteSource {
 public:
  explicit CopyingStdin(int copy) : copy_(copy) {}

  size_t Read(uint8_t* buffer, size_t capacity) override {
    const size_t n = ReadSome(STDIN_FILENO, buffer, capacity);
    for (size_t done = 0; done < n;) {
      const ssize_t written = ::write(copy_, buffer + done, n - done);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) ThrowCannotHold(kWhat, TemporaryFolder(), written < 0 ? errno : ENOSPC);
      done += static_cast<size_t>(written);
    }
    return n;
  }

 private:
  int copy_;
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
  const int fd = CreateUnnamedFile(kWhat);
  try {
    CopyingStdin in(fd);
    ClampingBar bar;
    const ArchiveHeader header = ReadArchiveHeader(in, std::nullopt, kStandardStream, bar);
    CopyPayload(in, PayloadLengthOf(header.freqTable));
  } catch (...) {
    ::close(fd);
    throw;
  }
  return fd;
}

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
  return IsStdin(path) ? InfoOfUnnamed(fd_, kStandardStream) : inner_.Stat(path);
}

std::unique_ptr<InputFile> StdinArchiveFileSystem::OpenRead(const std::string& path) {
  if (IsStdin(path)) return ReaderFromStart(fd_, kStandardStream);
  return inner_.OpenRead(path);
}

}  // namespace vkz::cli
