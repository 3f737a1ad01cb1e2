/*
 * Reads the display variables, picks the toolkit platform from them and the probes, gives the
 * platform's name for the command line, and builds the one-line message for a machine without a
 * usable display.
 */
#include "ui/support/display_check.h"

#include <cstdlib>
#include <filesystem>

namespace vkz::ui {
namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable reads as empty, so unset and set-but-empty are treated alike.
  return value ? value : "";
}

std::string WhyNoDisplay(const DisplayEnvironment& environment) {
  if (environment.display.empty() && environment.waylandDisplay.empty()) {
    return "DISPLAY and WAYLAND_DISPLAY are not set";
  }
  std::string why;
  // Each set variable adds its own reason; with both set they are joined by "; ".
  if (!environment.display.empty()) why = "no X server answers at DISPLAY=" + environment.display;
  if (!environment.waylandDisplay.empty()) {
    if (!why.empty()) why += "; ";
    why += "no usable Wayland compositor at WAYLAND_DISPLAY=" + environment.waylandDisplay;
  }
  return why;
}

}  // namespace

DisplayEnvironment CurrentDisplayEnvironment() {
  return {Variable("DISPLAY"), Variable("WAYLAND_DISPLAY"), Variable("QT_QPA_PLATFORM")};
}

Platform ChoosePlatform(const DisplayEnvironment& environment, const DisplayProbes& probes) {
  // A platform named in QT_QPA_PLATFORM wins without any probe being asked.
  if (!environment.qtPlatform.empty()) return Platform::AsChosen;
  // X11 is tried before Wayland, so a Wayland session with an answering X server goes through X.
  if (!environment.display.empty() && probes.xServerAnswers()) return Platform::X11;
  if (!environment.waylandDisplay.empty() && probes.waylandUsable()) return Platform::Wayland;
  return Platform::None;
}

std::string PlatformName(Platform platform) {
  switch (platform) {
    case Platform::X11: return "xcb";
    case Platform::Wayland: return "wayland";
    case Platform::AsChosen:
    // An empty name means main adds no -platform option.
    case Platform::None: return "";
  }
  return "";
}

std::string NoDisplayMessage(const std::string& programPath, const DisplayEnvironment& environment) {
  // With a bare program name such as "kompresi-vorkel", the parent path is empty and the tool is
  // named just "vkz".
  const std::filesystem::path tool = std::filesystem::path(programPath).parent_path() / "vkz";
  return "kompresi-vorkel: no display found (" + WhyNoDisplay(environment) +
         "); use the command-line tool instead: " + tool.string() + " --help";
}

}  // namespace vkz::ui
