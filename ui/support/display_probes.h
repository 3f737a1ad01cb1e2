#pragma once
// Whether the displays the environment names can be used, asked before the
// toolkit starts: a toolkit that cannot open its platform aborts the program.
#include <string>

#include "ui/support/display_check.h"

namespace vkz::ui {

// An X server accepts a connection at `display`.
bool XServerAnswers(const std::string& display);

// A compositor listens at `waylandDisplay` (a socket name in
// XDG_RUNTIME_DIR, or a path) and the toolkit has its Wayland platform.
bool WaylandUsable(const std::string& waylandDisplay);

DisplayProbes SystemDisplayProbes(const DisplayEnvironment& environment);

}  // namespace vkz::ui
