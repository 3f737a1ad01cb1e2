#pragma once
// The four commands of vkz over the runs.
#include <string>
#include <vector>

#include "archive/file_system.h"
#include "cli/command_line.h"
#include "cli/terminal_display.h"

namespace vkz::cli {

// True when all went well. A command that goes on after a failed archive or
// name reports each failure and returns false; what stops a command at once
// raises VkzError.
bool RunCommand(const Invocation& invocation, TerminalDisplay& display);

bool Compress(const Invocation& invocation, TerminalDisplay& display);
bool Extract(const Invocation& invocation, TerminalDisplay& display);
bool ExtractToStdout(const Invocation& invocation, TerminalDisplay& display);
bool List(const Invocation& invocation, TerminalDisplay& display);
bool Test(const Invocation& invocation, TerminalDisplay& display);

// The run's final message, on standard error: standard output is kept for
// data and listings, so that a script's log of a success is empty. Shown when
// standard error is a terminal or with -v; never with -q.
void PrintRunMessage(const Invocation& invocation, const std::string& message);

// True when "-" is among the archives.
bool ReadsStdin(const Invocation& invocation);

// One extraction run over the archive `path` into the invocation's target
// folder (or where `files` puts a group's files); the display counts the
// archive's bytes.
void DecodeOne(FileSystem& files, const std::string& path, const Invocation& invocation, TerminalDisplay& display);

}  // namespace vkz::cli
