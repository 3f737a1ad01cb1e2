#include "cli/commands.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "archive/archive_header.h"
#include "archive/discarding_file_system.h"
#include "archive/format.h"
#include "archive/run_messages.h"
#include "archive/run_state.h"
#include "archive/total_size.h"
#include "archive/vector_processing_list.h"
#include "core/errors.h"
#include "platform/files/posix_file_system.h"
#include "platform/files/locale_separator.h"
#include "platform/files/system_clock.h"

namespace vkz::cli {
namespace {

// The window shows its messages with CR LF; a terminal wants plain line feeds.
std::string WithLineFeeds(const std::string& text) {
  std::string lines;
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) lines += text[i];
  return lines;
}

void PrintMessage(const Invocation& invocation, const std::string& message) {
  if (!invocation.quiet) std::printf("%s\n", WithLineFeeds(message).c_str());
}

void PrintError(TerminalDisplay& display, const std::string& text) {
  display.ClearLine();
  std::fprintf(stderr, "%s\n", ErrorBoxText(text).c_str());
}

// Entries as the window lists them: the file's own name, its size in KB
// rounded up, its whole path.
VectorProcessingList ListOf(const std::vector<std::string>& paths, const FileSystem& files) {
  std::vector<ListEntry> entries;
  for (const std::string& path : paths) {
    const FileInfo info = files.Stat(path);
    entries.push_back({BareFileName(path), FileSizeText(info.kind == FileKind::Regular ? info.size : 0), path});
  }
  VectorProcessingList list(std::move(entries));
  list.UpdateTotalSize();
  return list;
}

void Compress(const Invocation& invocation, TerminalDisplay& display) {
  PosixFileSystem files;
  SystemClock clock;
  VectorProcessingList list =
      ListOf(std::vector<std::string>(invocation.operands.begin() + 1, invocation.operands.end()), files);
  RunState run(display, list, files, clock);
  run.Encode(invocation.operands[0], LocaleDecimalSeparator());
  PrintMessage(invocation, display.Message());
}

void Extract(const Invocation& invocation, TerminalDisplay& display) {
  PosixFileSystem files;
  SystemClock clock;
  VectorProcessingList list = ListOf(invocation.operands, files);
  RunState run(display, list, files, clock);
  run.targetDir = invocation.targetDir;
  run.Decode();
  PrintMessage(invocation, display.Message());
}

void ListOne(const std::string& path, bool heading) {
  if (heading) std::printf("%s:\n", path.c_str());
  PosixFileSystem files;
  const FileKind kind = files.Stat(path).kind;
  if (kind == FileKind::Folder || kind == FileKind::Other) throw VkzError(NotRegularFileText(path));
  const std::unique_ptr<InputFile> in = files.OpenRead(path);
  ClampingBar bar;
  const ArchiveHeader header = ReadArchiveHeader(*in, in->Size(), path, bar);
  for (size_t i = 0; i < header.storedNames.size(); ++i) {
    const std::string_view name = header.storedNames[i];
    std::printf("%d\t", header.storedSizes[i]);
    std::fwrite(name.data(), 1, name.size(), stdout);
    std::putchar('\n');
  }
}

bool List(const Invocation& invocation, TerminalDisplay& display) {
  bool allRead = true;
  const bool headings = invocation.operands.size() > 1;
  for (size_t i = 0; i < invocation.operands.size(); ++i) {
    try {
      if (i > 0 && headings) std::printf("\n");
      ListOne(invocation.operands[i], headings);
    } catch (const VkzError& error) {
      std::fflush(stdout);
      PrintError(display, error.what());
      allRead = false;
    }
  }
  return allRead;
}

bool Test(const Invocation& invocation, TerminalDisplay& display) {
  PosixFileSystem reader;
  DiscardingFileSystem files(reader);
  SystemClock clock;
  bool allWhole = true;
  for (const std::string& path : invocation.operands) {
    VectorProcessingList list = ListOf({path}, files);
    RunState run(display, list, files, clock);
    try {
      run.Decode();
      if (!invocation.quiet) std::printf("%s: utuh\n", path.c_str());
    } catch (const VkzError& error) {
      PrintError(display, error.what());
      if (!invocation.quiet) std::printf("%s: rusak\n", path.c_str());
      allWhole = false;
    }
    std::fflush(stdout);
  }
  return allWhole;
}

}  // namespace

std::string ErrorBoxText(const std::string& text) {
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') return text + ".";
  return text;
}

bool RunCommand(const Invocation& invocation, TerminalDisplay& display) {
  switch (invocation.command) {
    case Command::Compress:
      Compress(invocation, display);
      return true;
    case Command::Extract:
      Extract(invocation, display);
      return true;
    case Command::List:
      return List(invocation, display);
    case Command::Test:
      return Test(invocation, display);
    case Command::Help:
    case Command::None:
      break;
  }
  std::fputs(kUsageText, stdout);
  return true;
}

}  // namespace vkz::cli
