// kompresi-vorkel: the window program.
#include <iostream>

#include "platform/files/interrupt_cleanup.h"
#include "ui/support/display_check.h"
#include "ui/support/vorkel_application.h"
#include "ui/windows/windows.h"

int main(int argc, char** argv) {
  vkz::RemoveTemporariesOnInterrupt(vkz::AfterInterrupt::DefaultAction);
  if (!vkz::ui::HasDisplay(vkz::ui::CurrentDisplayEnvironment())) {
    std::cerr << vkz::ui::NoDisplayMessage(argv[0]) << std::endl;
    return 1;
  }
  vkz::ui::VorkelApplication app(argc, argv);
  vkz::ui::PrepareApplication();

  vkz::ui::CreateWindows();
  vkz::ui::ShowMainWindow();
  const int result = QApplication::exec();
  vkz::ui::DestroyWindows();
  return result;
}
