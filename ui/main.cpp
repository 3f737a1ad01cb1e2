// kompresi-vorkel: the window program.
#include <iostream>
#include <vector>

#include "platform/files/interrupt_cleanup.h"
#include "ui/support/display_check.h"
#include "ui/support/display_probes.h"
#include "ui/support/vorkel_application.h"
#include "ui/windows/windows.h"

int main(int argc, char** argv) {
  vkz::RemoveTemporariesOnInterrupt(vkz::AfterInterrupt::DefaultAction);
  const vkz::ui::DisplayEnvironment environment = vkz::ui::CurrentDisplayEnvironment();
  // The probes are asked only for variables that are set, and not at all when a platform was
  // chosen.
  const vkz::ui::Platform platform = vkz::ui::ChoosePlatform(environment, vkz::ui::SystemDisplayProbes(environment));
  if (platform == vkz::ui::Platform::None) {
    std::cerr << vkz::ui::NoDisplayMessage(argv[0], environment) << std::endl;
    return 1;
  }
  // Asked for on the command line, not in the environment: the programs
  // this one opens files with pick their own.
  std::string platformName = vkz::ui::PlatformName(platform);
  std::string platformOption = "-platform";
  // Puts "-platform <name>" right after the program name; both strings live in main, so the
  // pointers stay valid for the application's whole life.
  std::vector<char*> arguments(argv, argv + argc);
  if (!platformName.empty()) arguments.insert(arguments.begin() + 1, {platformOption.data(), platformName.data()});
  int argumentCount = int(arguments.size());
  // The count excludes this closing null, following the argv convention.
  arguments.push_back(nullptr);

  vkz::ui::VorkelApplication app(argumentCount, arguments.data());
  vkz::ui::PrepareApplication();

  vkz::ui::CreateWindows();
  vkz::ui::ShowMainWindow();
  const int result = QApplication::exec();
  // The windows are destroyed only after the event loop has returned, while the application object
  // still exists.
  vkz::ui::DestroyWindows();
  return result;
}
