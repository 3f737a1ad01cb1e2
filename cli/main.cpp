// vkz: the compression and extraction runs from the command line. Errors are
// caught here, in one place, and shown as the window's error box shows them.
#include <clocale>
#include <cstdio>
#include <new>
#include <unistd.h>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "core/errors.h"
#include "platform/files/interrupt_cleanup.h"

int main(int argc, char** argv) {
  using namespace vkz::cli;
  std::setlocale(LC_ALL, "");
  vkz::RemoveTemporariesOnInterrupt(vkz::AfterInterrupt::ExitWith128PlusSignal);
  Invocation invocation;
  try {
    invocation = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const UsageError& error) {
    std::fprintf(stderr, "%s\n\n%s", ErrorBoxText(error.text).c_str(), kUsageText);
    return 2;
  }
  TerminalDisplay display(stderr, !invocation.quiet && ::isatty(STDERR_FILENO));
  try {
    const bool succeeded = RunCommand(invocation, display);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) throw vkz::VkzError("Stream write error");
    return succeeded ? 0 : 1;
  } catch (const vkz::VkzError& error) {
    display.ClearLine();
    std::fprintf(stderr, "%s\n", ErrorBoxText(error.what()).c_str());
  } catch (const std::bad_alloc&) {
    display.ClearLine();
    std::fprintf(stderr, "%s\n", ErrorBoxText("Out of memory").c_str());
  }
  return 1;
}
