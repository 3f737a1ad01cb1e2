/*
 * Copies standard input whole into an unnamed file before a compression run, so the run can take
 * its size and read it twice. CopyStdinTo counts each block against the format's limit, and
 * WriteToCopy retries short and interrupted writes. The constructor closes the file on any
 * failure, and each reader from Opener starts at offset 0.
 */
#include "cli/stdin_input.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

#include "archive/error_texts.h"
#include "cli/command_line.h"
#include "cli/unnamed_file.h"
#include "core/errors.h"
#include "platform/files/posix_plumbing.h"

namespace vkz::cli {
namespace {

constexpr size_t kInputBlock = 65536;
constexpr const char* kInputName = "Masukan standar";
// The largest total the format takes: below kTotalLimitKb whole KB.
constexpr int64_t kMostBytes = (kTotalLimitKb - 1) * 1024;

void WriteToCopy(int fd, const uint8_t* data, size_t size) {
  for (size_t done = 0; done < size;) {
    const ssize_t written = ::write(fd, data + done, size - done);
    if (written < 0 && errno == EINTR) continue;
    // A write that takes zero bytes is treated as a full disk.
    if (written <= 0) ThrowCannotHold(kInputName, TemporaryFolder(), written < 0 ? errno : ENOSPC);
    done += static_cast<size_t>(written);
  }
}

void CopyStdinTo(int fd) {
  std::vector<uint8_t> buffer(kInputBlock);
  int64_t copied = 0;
  for (;;) {
    const size_t n = posix::ReadSome(STDIN_FILENO, buffer.data(), buffer.size(), kStandardStream);
    if (n == 0) return;
    copied += static_cast<int64_t>(n);
    // The limit is checked before the block is written, so the copy never grows past it.
    if (copied > kMostBytes) throw VkzError(TotalTooLargeText());
    WriteToCopy(fd, buffer.data(), n);
  }
}

}  // namespace

StdinInput::StdinInput() {
  if (::isatty(STDIN_FILENO))
    throw VkzError("Masukan standar tidak dimampatkan dari terminal: alihkan masukan standar dari file atau pipa");
  fd_ = CreateUnnamedFile(kInputName);
  try {
    CopyStdinTo(fd_);
  } catch (...) {
    ::close(fd_);
    throw;
  }
}

StdinInput::~StdinInput() { ::close(fd_); }

PackInputs::Opener StdinInput::Opener() const {
  const int fd = fd_;
  return [fd] { return ReaderFromStart(fd, kStandardStream); };
}

}  // namespace vkz::cli
