#pragma once
// The four commands of vkz over the runs. Each returns normally when it has
// done its work and raises VkzError when a run failed.
#include "cli/command_line.h"
#include "cli/terminal_display.h"

namespace vkz::cli {

// Returns false when something failed but the command went on (t and l go on
// with the next archive after reporting a damaged one).
bool RunCommand(const Invocation& invocation, TerminalDisplay& display);

// The text as the window's error box shows it: a full stop is appended when
// the text ends in a character that sorts after one.
std::string ErrorBoxText(const std::string& text);

}  // namespace vkz::cli
