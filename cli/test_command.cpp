// vkz t: each archive decoded with every check of an extraction, writing
// nothing.
#include <cstdio>

#include "archive/discarding_file_system.h"
#include "cli/commands.h"
#include "cli/printed_text.h"
#include "cli/reports.h"
#include "cli/stdin_archive.h"
#include "core/errors.h"
#include "platform/files/posix_file_system.h"

namespace vkz::cli {

bool Test(const Invocation& invocation, TerminalDisplay& display) {
  PosixFileSystem disk;
  StdinArchiveFileSystem input(disk, ReadsStdin(invocation));
  DiscardingFileSystem files(input);
  bool allWhole = true;
  for (const std::string& path : invocation.operands) {
    try {
      DecodeOne(files, path, invocation, display);
      // The format has no checksum: this is all that can be said.
      if (!invocation.quiet) std::printf("%s: ukuran dan jumlah byte sesuai\n", EscapedName(path).c_str());
    } catch (const VkzError& error) {
      ReportForArchive(display, path, error);
      allWhole = false;
    }
    std::fflush(stdout);
  }
  return allWhole;
}

}  // namespace vkz::cli
