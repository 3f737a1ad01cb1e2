// vkz l: the stored files of each archive, one line each, from its header.
#include <cstdio>
#include <string_view>

#include "archive/archive_header.h"
#include "archive/display_texts.h"
#include "archive/error_texts.h"
#include "cli/commands.h"
#include "cli/printed_text.h"
#include "cli/reports.h"
#include "cli/stdin_archive.h"
#include "core/errors.h"
#include "platform/files/locale_separator.h"
#include "platform/files/posix_file_system.h"

namespace vkz::cli {
namespace {

// Lines end in NUL with -0, and names are then printed as they are.
class Lines {
 public:
  explicit Lines(bool nullTerminated) : raw_(nullTerminated) {}

  void Put(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::putchar(raw_ ? '\0' : '\n');
  }
  std::string Name(std::string_view name) const { return raw_ ? std::string(name) : EscapedName(name); }
  // Between two archives: an empty line, which -0 needs not.
  void Separate() {
    if (!raw_) std::putchar('\n');
  }

 private:
  bool raw_;
};

// "3 file, total 11 byte, ukuran arsip 1549 byte, nisbah 14081.82 %"
std::string Summary(const ArchiveHeader& header, int64_t archiveSize) {
  int64_t total = 0;
  for (int32_t size : header.storedSizes) total += size;
  const double ratio = total > 0 ? static_cast<double>(archiveSize) / static_cast<double>(total) * 100 : 0;
  return std::to_string(header.storedSizes.size()) + " file, total " + std::to_string(total) + " byte, ukuran arsip " +
         std::to_string(archiveSize) + " byte, nisbah " + FormatFixed(ratio, 2, LocaleDecimalSeparator()) + " %";
}

void ListOne(FileSystem& files, const std::string& path, const Invocation& invocation, Lines& lines) {
  const FileKind kind = files.Stat(path).kind;
  if (kind == FileKind::Folder || kind == FileKind::Other) throw VkzError(NotRegularFileText(path));
  const std::unique_ptr<InputFile> in = files.OpenRead(path);
  const int64_t archiveSize = in->Size();
  ClampingBar bar;
  const ArchiveHeader header = ReadArchiveHeader(*in, archiveSize, path, bar);
  // Its length too, before the first line: a listing that goes out is one
  // of a whole archive, not of the first of two joined.
  CheckArchiveLength(header.storedSizes.size(), PayloadLengthOf(header.freqTable), archiveSize, path);
  for (size_t i = 0; i < header.storedNames.size(); ++i)
    lines.Put(std::to_string(header.storedSizes[i]) + "\t" + lines.Name(header.storedNames[i]));
  if (invocation.verbose) lines.Put(Summary(header, archiveSize));
}

}  // namespace

bool List(const Invocation& invocation, TerminalDisplay& display) {
  PosixFileSystem disk;
  StdinArchiveFileSystem files(disk, ReadsStdin(invocation));
  Lines lines(invocation.nullTerminated);
  const bool headings = invocation.operands.size() > 1;
  bool allRead = true;
  for (size_t i = 0; i < invocation.operands.size(); ++i) {
    const std::string& path = invocation.operands[i];
    if (i > 0) lines.Separate();
    if (headings) lines.Put(lines.Name(path) + ":");
    try {
      ListOne(files, path, invocation, lines);
    } catch (const VkzError& error) {
      ReportForArchive(display, path, error);
      allRead = false;
    }
  }
  return allRead;
}

}  // namespace vkz::cli
