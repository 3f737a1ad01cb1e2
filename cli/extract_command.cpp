// vkz x: every archive unpacked into the target folder, one run each, going on
// after a failed one; or, with -O, one archive's files onto standard output.
#include <cstdio>

#include "archive/display_texts.h"
#include "cli/commands.h"
#include "cli/printed_text.h"
#include "cli/reports.h"
#include "cli/stdin_archive.h"
#include "cli/stdout_outputs.h"
#include "core/errors.h"
#include "platform/files/posix_file_system.h"
#include "platform/files/system_clock.h"

namespace vkz::cli {
namespace {

// Checked before any archive: each would fail alike.
void CheckTargetFolder(const FileSystem& files, const std::string& folder) {
  const FileKind kind = files.Stat(folder).kind;
  if (kind == FileKind::Missing) throw VkzError("Direktori tujuan \"" + folder + "\" tidak ada");
  if (kind != FileKind::Folder) throw VkzError("Tujuan \"" + folder + "\" bukan direktori");
}

}  // namespace

bool Extract(const Invocation& invocation, TerminalDisplay& display) {
  PosixFileSystem disk(true, invocation.force ? ExistingOutputs::Replace : ExistingOutputs::Refuse,
                       invocation.sync ? Durability::Sync : Durability::NoSync);
  StdinArchiveFileSystem files(disk, ReadsStdin(invocation));
  CheckTargetFolder(disk, invocation.targetDir);
  SystemClock clock;
  const double startTime = clock.TimeOfDay();
  bool allDone = true;
  for (const std::string& path : invocation.operands) {
    try {
      DecodeOne(files, path, invocation, display);
    } catch (const VkzError& error) {
      ReportForArchive(display, path, error);
      allDone = false;
    }
  }
  if (!allDone) return false;
  // One message for all: the time of the whole command.
  PrintRunMessage(invocation, ExtractionMessage(ExtractionTimeText(ElapsedMilliseconds(startTime, clock.TimeOfDay()))),
                  false);
  return true;
}

bool ExtractToStdout(const Invocation& invocation, TerminalDisplay& display) {
  const std::string& archive = invocation.operands.front();
  PosixFileSystem disk(true, ExistingOutputs::Replace, invocation.sync ? Durability::Sync : Durability::NoSync);
  StdinArchiveFileSystem input(disk, ReadsStdin(invocation));
  StdoutExtractionFileSystem files(
      input, std::vector<std::string>(invocation.operands.begin() + 1, invocation.operands.end()));
  SystemClock clock;
  const double startTime = clock.TimeOfDay();
  // What stdio holds must go out before the files' bytes do.
  std::fflush(stdout);
  try {
    DecodeOne(files, archive, invocation, display);
  } catch (const VkzError& error) {
    ReportForArchive(display, archive, error);
    return false;
  }
  bool allFound = true;
  for (const std::string& name : files.NamesNotFound()) {
    std::string text = "\"";  // appended: see Duration in terminal_display.cpp
    text += EscapedName(name);
    text += "\" tidak ada di dalam arsip \"";
    text += archive;
    Report(display, text += "\"");
    allFound = false;
  }
  PrintRunMessage(invocation, ExtractionMessage(ExtractionTimeText(ElapsedMilliseconds(startTime, clock.TimeOfDay()))),
                  true);
  return allFound;
}

}  // namespace vkz::cli
