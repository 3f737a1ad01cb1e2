#include "ui/support/display_check.h"

#include <cstdlib>
#include <filesystem>

namespace vkz::ui {
namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

DisplayEnvironment CurrentDisplayEnvironment() {
  return {Variable("DISPLAY"), Variable("WAYLAND_DISPLAY"), Variable("QT_QPA_PLATFORM")};
}

bool HasDisplay(const DisplayEnvironment& environment) {
  return !environment.display.empty() || !environment.waylandDisplay.empty() || !environment.qtPlatform.empty();
}

std::string NoDisplayMessage(const std::string& programPath) {
  const std::filesystem::path tool = std::filesystem::path(programPath).parent_path() / "vkz";
  return "kompresi-vorkel: no display found (DISPLAY and WAYLAND_DISPLAY are not set); "
         "use the command-line tool instead: " +
         tool.string() + " --help";
}

}  // namespace vkz::ui
