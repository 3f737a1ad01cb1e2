/*
 * Turns a VkzError into the line vkz prints, and writes that line to standard error. TextOf picks
 * the text by the error's kind. Report wipes the progress lines and flushes standard output before
 * it prints. ReportForArchive puts the archive's path in front when the error names some other
 * path.
 */
#include "cli/reports.h"

#include <cstdio>

#include "archive/error_texts.h"
#include "archive/file_system.h"
#include "cli/printed_text.h"

namespace vkz::cli {

namespace {

// Drops one trailing full stop, so that a reason can follow after a colon.
std::string WithoutFullStop(std::string text) {
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

// The window shows the bare "Stream write error" of its platform; a shell
// user needs to know which file and why.
std::string TextOf(const VkzError& error) {
  switch (error.kind()) {
    case ErrorKind::Exists: return std::string(error.what()) + "; gunakan -f (--force) untuk menimpanya";
    case ErrorKind::Folder:
      return "\"" + error.path() + "\" adalah folder; gunakan -r untuk memampatkan file di dalamnya";
    case ErrorKind::Damaged:
      if (error.what() == std::string(kStreamReadError)) return TruncatedArchiveText(error.path());
      break;
    case ErrorKind::Read:
    case ErrorKind::Write:
      if (error.reason().empty() && error.path().empty()) break;
      return (error.path().empty() ? std::string() : error.path() + ": ") + WithoutFullStop(error.what()) +
             (error.reason().empty() ? std::string() : ": " + error.reason());
    default: break;
  }
  return error.what();
}

void Report(TerminalDisplay& display, const std::string& text) {
  display.ClearLine();
  // Standard output goes out first, so that what it held lands before the message when both reach
  // one terminal.
  std::fflush(stdout);
  std::fprintf(stderr, "vkz: %s\n", PrintableText(ErrorBoxText(text)).c_str());
}

void ReportForArchive(TerminalDisplay& display, const std::string& archivePath, const VkzError& error) {
  const std::string text = TextOf(error);
  const bool named = error.path() == archivePath;
  Report(display, named ? text : archivePath + ": " + text);
}

}  // namespace vkz::cli
