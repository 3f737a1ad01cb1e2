#pragma once
// The window program needs a display. Where there is none, it says so in one
// line and points to the command-line tool, instead of failing inside the
// toolkit.
#include <string>

namespace vkz::ui {

struct DisplayEnvironment {
  std::string display;         // DISPLAY
  std::string waylandDisplay;  // WAYLAND_DISPLAY
  std::string qtPlatform;      // QT_QPA_PLATFORM: a chosen platform needs no display variable
};

DisplayEnvironment CurrentDisplayEnvironment();

bool HasDisplay(const DisplayEnvironment& environment);

// The line to print, naming the command-line tool beside this program.
std::string NoDisplayMessage(const std::string& programPath);

}  // namespace vkz::ui
