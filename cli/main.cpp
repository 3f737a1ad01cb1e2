// vkz: the compression and extraction runs from the command line. Errors are
// caught here, in one place, and reported as "vkz: " and the error's text.
#include <fcntl.h>

#include <unistd.h>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "archive/error_texts.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/printed_text.h"
#include "cli/reports.h"
#include "core/errors.h"
#include "platform/files/interrupt_cleanup.h"
#include "platform/files/locale_separator.h"

namespace {

using namespace vkz::cli;

// A closed standard descriptor would be taken by the next file opened, and
// the archive or the files meant for standard output would be written into
// it. Each is held by /dev/null, read-only, so that writing to it fails.
void KeepStandardDescriptorsTaken() {
  for (int fd = 0; fd <= 2; ++fd)
    if (::fcntl(fd, F_GETFD) == -1 && ::open("/dev/null", O_RDONLY) != fd) std::_Exit(2);
}

// What stdio still holds goes out now; a failure to write it fails the command.
void FinishStandardOutput() {
  if (std::fflush(stdout) != 0 || std::ferror(stdout))
    throw vkz::VkzError(vkz::ErrorKind::Write, vkz::kStreamWriteError, "keluaran standar", std::strerror(errno));
}

int Run(const Invocation& invocation) {
  // Files written to a terminal with -O would run through the display's lines.
  const bool dataOnTerminal = invocation.toStdout && ::isatty(STDOUT_FILENO);
  TerminalDisplay display(stderr, !invocation.quiet && !dataOnTerminal && ::isatty(STDERR_FILENO),
                          vkz::LocaleDecimalSeparator());
  try {
    bool succeeded = true;
    if (invocation.command == Command::Help)
      std::fputs(kUsageText, stdout);
    else if (invocation.command == Command::Version)
      std::printf("vkz %s\n", VKZ_VERSION);
    else
      succeeded = RunCommand(invocation, display);
    FinishStandardOutput();
    return succeeded ? 0 : 1;
  } catch (const vkz::VkzError& error) {
    Report(display, TextOf(error));
  } catch (const std::bad_alloc&) {
    Report(display, vkz::kOutOfMemory);
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  KeepStandardDescriptorsTaken();
  std::setlocale(LC_ALL, "");
  vkz::RemoveTemporariesOnInterrupt(vkz::AfterInterrupt::ExitWith128PlusSignal);
  try {
    return Run(ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc)));
  } catch (const UsageError& error) {
    std::fprintf(stderr, "vkz: %s.\nCoba 'vkz --help'.\n", PrintableText(error.text).c_str());
    return 2;
  }
}
