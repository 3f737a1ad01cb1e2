#include "cli/commands.h"

#include <algorithm>
#include <cstdio>

#include "archive/format.h"
#include "archive/run_state.h"
#include "archive/total_size.h"

namespace vkz::cli {
namespace {

// The window shows its messages with CR LF; a terminal wants plain line feeds.
std::string WithLineFeeds(const std::string& text) {
  std::string lines;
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

VectorProcessingList ListOf(const std::vector<std::string>& paths, const FileSystem& files) {
  int64_t regularBytes = 0;
  return ListOf(paths, files, regularBytes);
}

VectorProcessingList ListOf(const std::vector<std::string>& paths, const FileSystem& files, int64_t& regularBytes) {
  std::vector<ListEntry> entries;
  entries.reserve(paths.size());
  regularBytes = 0;
  for (const std::string& path : paths) {
    const FileInfo info = files.Stat(path);
    const int64_t size = info.kind == FileKind::Regular ? info.size : 0;
    regularBytes += size;
    entries.push_back({BareFileName(path), FileSizeText(size), path});
  }
  VectorProcessingList list(std::move(entries));
  list.UpdateTotalSize();
  return list;
}

void PrintRunMessage(const Invocation& invocation, const std::string& message, bool dataOnStdout) {
  if (invocation.quiet || message.empty() || (dataOnStdout && !invocation.verbose)) return;
  std::fprintf(dataOnStdout ? stderr : stdout, "%s\n", WithLineFeeds(message).c_str());
}

bool ReadsStdin(const Invocation& invocation) {
  const auto archives = invocation.toStdout ? invocation.operands.begin() + 1 : invocation.operands.end();
  return std::find(invocation.operands.begin(), archives, kStandardStream) != archives;
}

void DecodeOne(FileSystem& files, const std::string& path, const Invocation& invocation, TerminalDisplay& display,
               Clock& clock) {
  VectorProcessingList list = ListOf({path}, files);
  display.MeasureBytes(files.Stat(path).size, 1);
  RunState run(display, list, files, clock);
  run.targetDir = invocation.targetDir;
  run.workerCount = invocation.workerCount;
  run.Decode();
}

}  // namespace vkz::cli
