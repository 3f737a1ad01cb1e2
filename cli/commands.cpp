/*
 * Sends a parsed invocation to the command that carries it out, and holds what the commands share:
 * the final message on standard error, the test for "-" among the archives, and one extraction run
 * of an archive with its progress on the display.
 */
#include "cli/commands.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "archive/engine.h"
#include "archive/format.h"
#include "cli/run_progress.h"

namespace vkz::cli {
namespace {

// The window shows its messages with CR LF; a terminal wants plain line feeds.
std::string WithLineFeeds(const std::string& text) {
  std::string lines;
  // A CR is dropped only where an LF follows it: "a\r\nb" becomes "a\nb", while a lone or final CR
  // is kept.
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) lines += text[i];
  return lines;
}

}  // namespace

bool RunCommand(const Invocation& invocation, TerminalDisplay& display) {
  switch (invocation.command) {
    case Command::Compress: return Compress(invocation, display);
    case Command::Extract:
      return invocation.toStdout ? ExtractToStdout(invocation, display) : Extract(invocation, display);
    case Command::List: return List(invocation, display);
    case Command::Test: return Test(invocation, display);
    case Command::Help:
    case Command::Version: break;
  }
  return true;
}

void PrintRunMessage(const Invocation& invocation, const std::string& message) {
  if (invocation.quiet || message.empty() || !(invocation.verbose || ::isatty(STDERR_FILENO))) return;
  // Pending standard output goes out before the message.
  std::fflush(stdout);
  std::fprintf(stderr, "%s\n", WithLineFeeds(message).c_str());
}

bool ReadsStdin(const Invocation& invocation) {
  // With -O only the first operand is an archive; the rest are stored names, so a name "-" among
  // them is not standard input.
  const auto archives = invocation.toStdout ? invocation.operands.begin() + 1 : invocation.operands.end();
  return std::find(invocation.operands.begin(), archives, kStandardStream) != archives;
}

void DecodeOne(FileSystem& files, const std::string& path, const Invocation& invocation, TerminalDisplay& display) {
  ExtractionRequest request;
  request.archivePath = path;
  request.targetDir = invocation.targetDir;
  request.workers = invocation.workerCount;
  ExtractionProgress progress(display);
  vkz::Extract(request, files, progress);
  display.ClearLine();
}

}  // namespace vkz::cli
