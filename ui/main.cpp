// kompresi-vorkel: the window program.
#include <QTimer>
#include <iostream>

#include "platform/files/interrupt_cleanup.h"
#include "ui/display_check.h"
#include "ui/main_window.h"
#include "ui/vorkel_application.h"
#include "ui/windows.h"

namespace {

// Only scripts/screenshots.sh sets this, to picture a secondary window.
void OpenWindowForScreenshot() {
  const QByteArray window = qgetenv("VKZ_SCREENSHOT_WINDOW");
  if (window == "about") QTimer::singleShot(0, vkz::ui::formMain, &vkz::ui::TformMain::About1Click);
  if (window == "manual") QTimer::singleShot(0, vkz::ui::formMain, &vkz::ui::TformMain::Manual1Click);
}

}  // namespace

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
  OpenWindowForScreenshot();
  const int result = QApplication::exec();
  vkz::ui::DestroyWindows();
  return result;
}
