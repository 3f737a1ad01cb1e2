// vkz x: every archive unpacked into the target folder, one run each, going on
// after a failed one; or, with -O, one archive's files onto standard output.
#include <strings.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "archive/display_texts.h"
#include "cli/commands.h"
#include "cli/printed_text.h"
#include "cli/reports.h"
#include "cli/stdin_archive.h"
#include "cli/stdout_outputs.h"
#include "core/errors.h"
#include "platform/files/interrupt_cleanup.h"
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

// x -n: the archive's path without its ".vkz" (in any case, as the desktop
// knows the type), or a refusal that names the archive.
std::string NewFolderOf(const std::string& archive) {
  constexpr size_t kSuffix = 4;
  const size_t nameStart = archive.rfind('/') == std::string::npos ? 0 : archive.rfind('/') + 1;
  const bool suffixed =
      archive.size() >= nameStart + kSuffix + 1 && strcasecmp(archive.c_str() + archive.size() - kSuffix, ".vkz") == 0;
  if (!suffixed)
    throw VkzError(ErrorKind::Other,
                   "Nama arsip \"" + archive + "\" tidak berakhiran .vkz, sehingga folder barunya tidak dapat dinamai",
                   archive);
  return archive.substr(0, archive.size() - kSuffix);
}

// A folder that is there already is used only with -f, and never removed.
void DecodeIntoExistingFolder(FileSystem& files, const std::string& archive, Invocation invocation,
                              TerminalDisplay& display) {
  if (files.Stat(invocation.targetDir).kind != FileKind::Folder)
    throw VkzError(ErrorKind::Exists, "\"" + invocation.targetDir + "\" sudah ada dan bukan folder",
                   invocation.targetDir);
  if (!invocation.force)
    throw VkzError(ErrorKind::Exists,
                   "Folder \"" + invocation.targetDir + "\" sudah ada; berikan -f untuk menimpa isinya",
                   invocation.targetDir);
  DecodeOne(files, archive, invocation, display);
}

// The folder this run makes goes again when the run fails or is interrupted:
// a half-made folder beside the archive would look like a result.
void DecodeIntoNewFolder(FileSystem& files, const std::string& archive, Invocation invocation,
                         TerminalDisplay& display) {
  invocation.targetDir = NewFolderOf(archive);
  if (files.Stat(invocation.targetDir).kind != FileKind::Missing)
    return DecodeIntoExistingFolder(files, archive, invocation, display);
  TemporaryName made(invocation.targetDir, TemporaryKind::Folder);
  if (mkdir(invocation.targetDir.c_str(), 0777) != 0) {
    const std::string reason = std::strerror(errno);
    throw VkzError(ErrorKind::Create, "Folder \"" + invocation.targetDir + "\" tidak dapat dibuat. " + reason,
                   invocation.targetDir, reason);
  }
  try {
    DecodeOne(files, archive, invocation, display);
  } catch (...) {
    RemoveFolderAndFiles(invocation.targetDir.c_str());
    throw;
  }
}

}  // namespace

bool Extract(const Invocation& invocation, TerminalDisplay& display) {
  PosixFileSystem disk(true, invocation.force ? ExistingOutputs::Replace : ExistingOutputs::Refuse,
                       invocation.sync ? Durability::Sync : Durability::NoSync);
  StdinArchiveFileSystem files(disk, ReadsStdin(invocation));
  if (!invocation.newFolder) CheckTargetFolder(disk, invocation.targetDir);
  SystemClock clock;
  const double startTime = clock.TimeOfDay();
  bool allDone = true;
  for (const std::string& path : invocation.operands) {
    try {
      if (invocation.newFolder)
        DecodeIntoNewFolder(files, path, invocation, display);
      else
        DecodeOne(files, path, invocation, display);
    } catch (const VkzError& error) {
      ReportForArchive(display, path, error);
      allDone = false;
    }
  }
  if (!allDone) return false;
  // One message for all: the time of the whole command.
  PrintRunMessage(invocation, ExtractionMessage(ExtractionTimeText(ElapsedMilliseconds(startTime, clock.TimeOfDay()))));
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
  PrintRunMessage(invocation, ExtractionMessage(ExtractionTimeText(ElapsedMilliseconds(startTime, clock.TimeOfDay()))));
  return allFound;
}

}  // namespace vkz::cli
