/*
 * Reads the --files-from list whole, from a file or from standard input, and cuts it into paths at
 * each line feed or, with -0, at each NUL.
 */
#include "cli/file_list.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "archive/error_texts.h"
#include "cli/command_line.h"
#include "core/errors.h"
#include "platform/files/posix_plumbing.h"

namespace vkz::cli {
namespace {

constexpr size_t kListReadBlock = 65536;

// Reads blocks of kListReadBlock bytes until a read returns 0 at the end of the input.
std::string ReadWhole(int fd, const std::string& source) {
  std::string bytes;
  std::string block(kListReadBlock, '\0');
  for (;;) {
    const size_t n = posix::ReadSome(fd, reinterpret_cast<uint8_t*>(block.data()), block.size(), source);
    if (n == 0) return bytes;
    bytes.append(block, 0, n);
  }
}

}  // namespace

std::vector<std::string> SplitFileList(const std::string& bytes, bool nullTerminated, const std::string& source) {
  const char end = nullTerminated ? '\0' : '\n';
  // A NUL in a line would silently cut the path there.
  if (!nullTerminated && bytes.find('\0') != std::string::npos)
    throw VkzError(ErrorKind::Other,
                   "Daftar file \"" + source + "\" memuat byte NUL; gunakan -0 (--null) untuk daftar yang dipisah NUL",
                   source);
  std::vector<std::string> paths;
  // Empty entries are skipped and a last entry without its ending is kept: "a\n\nb" gives "a" and
  // "b".
  for (size_t start = 0; start < bytes.size();) {
    size_t stop = bytes.find(end, start);
    if (stop == std::string::npos) stop = bytes.size();
    if (stop > start) paths.push_back(bytes.substr(start, stop - start));
    start = stop + 1;
  }
  return paths;
}

std::vector<std::string> ReadFileList(const std::string& source, bool nullTerminated) {
  const bool fromStdin = source == kStandardStream;
  // Standard input is used as it is and never closed; only an opened file is closed, after the
  // read or on a failed one.
  const int fd = fromStdin ? STDIN_FILENO : ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    const std::string reason = std::strerror(errno);
    throw VkzError(ErrorKind::Open, CannotOpenText(source, reason), source, reason);
  }
  std::string bytes;
  try {
    bytes = ReadWhole(fd, source);
  } catch (...) {
    if (!fromStdin) ::close(fd);
    throw;
  }
  if (!fromStdin) ::close(fd);
  return SplitFileList(bytes, nullTerminated, source);
}

}  // namespace vkz::cli
