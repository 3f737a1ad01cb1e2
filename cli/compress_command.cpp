// vkz c: the compression run, onto a new archive (or, with -f, over an old
// one) or onto standard output.
#include <unistd.h>

#include <algorithm>
#include <optional>

#include "archive/display_texts.h"
#include "archive/engine.h"
#include "archive/format.h"
#include "archive/literal_display.h"
#include "archive/open_ahead.h"
#include "cli/commands.h"
#include "cli/file_list.h"
#include "cli/folder_walk.h"
#include "cli/input_removal.h"
#include "cli/reports.h"
#include "cli/run_progress.h"
#include "cli/stdin_input.h"
#include "cli/stdout_outputs.h"
#include "core/errors.h"
#include "core/worker_pool.h"
#include "platform/files/locale_separator.h"
#include "platform/files/posix_file_system.h"
#include "platform/files/system_clock.h"

namespace vkz::cli {
namespace {

// Why an entry below a folder is left out. A link is named even under -q:
// what it points to could be what the user meant to pack.
void ReportSkipped(const Invocation& invocation, TerminalDisplay& display, const std::string& path, Skipped why) {
  const char* reason = why == Skipped::Link           ? "tautan simbolik tidak diikuti (gunakan -L untuk mengikutinya)"
                       : why == Skipped::DanglingLink ? "tautan yang tidak menunjuk ke mana pun"
                                                      : "bukan file biasa (FIFO, perangkat atau soket)";
  if (why == Skipped::NotRegular && invocation.quiet) return;
  Report(display, "\"" + path + "\" dilewati: " + reason);
}

// What the user named: the operands after the archive, then the list's
// entries. "-" stands for standard input; an entry "-" of a list is a file.
std::vector<std::string> NamedPaths(const Invocation& invocation) {
  std::vector<std::string> named(invocation.operands.begin() + 1, invocation.operands.end());
  if (invocation.filesFrom.empty()) return named;
  for (const std::string& path : ReadFileList(invocation.filesFrom, invocation.nullTerminated))
    named.push_back(path == kStandardStream ? "./-" : path);
  if (named.empty()) throw VkzError("Daftar file \"" + invocation.filesFrom + "\" kosong; arsip tidak dibuat");
  return named;
}

// The listed files: what the user named, with -r each folder replaced by the
// regular files below it. Without -r they are taken as named: the run looks
// at each before it makes anything, and refuses a folder with the advice
// (TextOf), so a shell's pattern of thousands of files is not looked at
// twice. The named paths themselves are followed: the user named them.
// Under -r they are looked at on the run's workers, ahead of this loop: one
// look after the other on this thread would be a good part of the run.
std::vector<std::string> FilesToPack(const Invocation& invocation, const FileSystem& files, TerminalDisplay& display) {
  const std::vector<std::string> namedPaths = NamedPaths(invocation);
  if (!invocation.recursive) return namedPaths;
  const bool many = namedPaths.size() > OpenAhead::kBatch && files.OpensFromAnyThread();
  WorkerPool pool(many ? WorkersFor(invocation.workerCount) : 1);
  OpenAhead looks(
      namedPaths.size(),
      [&](size_t i, OpenAhead::Prepared& look) {
        if (namedPaths[i] != kStandardStream) look.info = files.Stat(namedPaths[i]);
      },
      pool);
  std::vector<std::string> paths;
  for (size_t i = 0; i < namedPaths.size(); ++i) {
    const std::string& named = namedPaths[i];
    const FileKind kind = looks.Take(i).info.kind;
    if (named == kStandardStream || kind != FileKind::Folder) {
      paths.push_back(named);
    } else {
      const std::vector<std::string> below =
          FilesBelow(named, invocation.dereference,
                     [&](const std::string& path, Skipped why) { ReportSkipped(invocation, display, path, why); });
      paths.insert(paths.end(), below.begin(), below.end());
    }
  }
  if (paths.empty()) throw VkzError("Tidak ada file biasa di dalam folder yang diberikan; arsip tidak dibuat");
  return paths;
}

// vkz c - a >> a would read the archive it writes.
void CheckNotStdout(const std::vector<std::string>& paths, const FileSystem& files) {
  const FileInfo standardOutput = StandardOutputInfo();
  for (const std::string& path : paths)
    if (path != kStandardStream && SameFile(files.Stat(path), standardOutput))
      throw VkzError("File \"" + path +
                     "\" adalah keluaran standar itu sendiri: arsip tidak dapat ditulis ke "
                     "file yang dimampatkan");
}

std::string ArchivePathFor(const std::string& name) { return HasExtension(name, "vkz") ? name : name + ".vkz"; }

// Standard input is stored under the archive's own name without ".vkz",
// as a single compressed file is named after what it holds.
std::string StdinNameFor(const Invocation& invocation) {
  if (!invocation.storedName.empty()) return invocation.storedName;
  std::string name = BareFileName(invocation.operands.front());
  if (HasExtension(name, "vkz")) name.resize(name.size() - 4);
  return name;
}

// The files on disk among the inputs, for --rm.
std::vector<std::string> DiskPaths(const std::vector<std::string>& paths) {
  std::vector<std::string> onDisk;
  for (const std::string& path : paths)
    if (path != kStandardStream) onDisk.push_back(path);
  return onDisk;
}

}  // namespace

bool Compress(const Invocation& invocation, TerminalDisplay& display) {
  const std::string& archive = invocation.operands.front();
  const bool toStdout = archive == kStandardStream;
  if (toStdout && ::isatty(STDOUT_FILENO))
    throw VkzError("Arsip tidak ditulis ke terminal: alihkan keluaran standar ke file atau pipa");
  PosixFileSystem files(true, invocation.force ? ExistingOutputs::Replace : ExistingOutputs::Refuse,
                        invocation.sync ? Durability::Sync : Durability::NoSync);
  std::vector<std::string> paths = FilesToPack(invocation, files, display);
  if (toStdout) CheckNotStdout(paths, files);
  std::optional<StdinInput> stdinCopy;
  if (std::find(paths.begin(), paths.end(), kStandardStream) != paths.end()) stdinCopy.emplace();

  CompressionRequest request;
  request.archivePath = toStdout ? std::string(kStandardStream) : ArchivePathFor(archive);
  if (toStdout) request.stream = StandardOutputArchive();
  request.inputs.Reserve(paths.size());
  for (const std::string& path : paths) {
    if (path == kStandardStream)
      request.inputs.Add(path, StdinNameFor(invocation), stdinCopy->Opener());
    else
      request.inputs.Add(path, BareFileName(path));
  }
  std::optional<InputRemoval> removal;
  if (invocation.removeInputs) removal.emplace(files, DiskPaths(paths));
  // The request holds the paths from here on: a million of them twice over
  // would cost more than the run itself needs.
  std::vector<std::string>().swap(paths);
  request.workers = invocation.workerCount;
  CompressionProgress progress(display, request.inputs);
  SystemClock clock;
  vkz::Compress(request, files, clock, progress);
  display.ClearLine();
  PrintRunMessage(invocation, StatisticsMessageOf(progress.Outcome(), LocaleDecimalSeparator()));
  return !removal || removal->RemoveUnchanged(display);
}

}  // namespace vkz::cli
