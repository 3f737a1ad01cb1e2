#pragma once
// What vkz says on standard error: "vkz: " and the text, control characters
// escaped, the display's lines wiped first.
#include <string>

#include "cli/terminal_display.h"
#include "core/errors.h"

namespace vkz::cli {

// The error's text, with the advice to use -f when it refuses an existing output.
std::string TextOf(const VkzError& error);

void Report(TerminalDisplay& display, const std::string& text);

// An archive's failure among several: the archive's path in front, unless the
// error concerns the archive itself, whose texts name it.
void ReportForArchive(TerminalDisplay& display, const std::string& archivePath, const VkzError& error);

}  // namespace vkz::cli
