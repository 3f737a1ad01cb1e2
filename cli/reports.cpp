#include "cli/reports.h"

#include <cstdio>

#include "archive/error_texts.h"
#include "archive/file_system.h"
#include "cli/printed_text.h"

namespace vkz::cli {

std::string TextOf(const VkzError& error) {
  if (dynamic_cast<const OutputExistsError*>(&error) != nullptr)
    return std::string(error.what()) + "; gunakan -f (--force) untuk menimpanya";
  return error.what();
}

void Report(TerminalDisplay& display, const std::string& text) {
  display.ClearLine();
  std::fflush(stdout);
  std::fprintf(stderr, "vkz: %s\n", PrintableText(ErrorBoxText(text)).c_str());
}

void ReportForArchive(TerminalDisplay& display, const std::string& archivePath, const VkzError& error) {
  const std::string text = TextOf(error);
  const bool named = text.find("\"" + archivePath + "\"") != std::string::npos;
  Report(display, named ? text : archivePath + ": " + text);
}

}  // namespace vkz::cli
