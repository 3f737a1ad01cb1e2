#pragma once
// The window program needs a display. It picks the toolkit's platform itself:
// on a Wayland session it goes through the X server beside the compositor
// when there is one (placement, snapping and the title-bar hints need X11),
// natively otherwise; a platform the user chose is left alone. Where no
// display can be used it says so in one line and points to the command-line
// tool, instead of failing inside the toolkit.
#include <functional>
#include <string>

namespace vkz::ui {

struct DisplayEnvironment {
  std::string display;         // DISPLAY
  std::string waylandDisplay;  // WAYLAND_DISPLAY
  std::string qtPlatform;      // QT_QPA_PLATFORM: a chosen platform needs no display variable
};

DisplayEnvironment CurrentDisplayEnvironment();

// Asked only when the variable they look at is set.
struct DisplayProbes {
  std::function<bool()> xServerAnswers;
  std::function<bool()> waylandUsable;  // a compositor answers and the toolkit can speak to it
};

enum class Platform { AsChosen, X11, Wayland, None };

Platform ChoosePlatform(const DisplayEnvironment& environment, const DisplayProbes& probes);

// The toolkit's name of a platform to ask for, empty for AsChosen and None.
std::string PlatformName(Platform platform);

// The line to print, naming the command-line tool beside this program.
std::string NoDisplayMessage(const std::string& programPath, const DisplayEnvironment& environment);

}  // namespace vkz::ui
