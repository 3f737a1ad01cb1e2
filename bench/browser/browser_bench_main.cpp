// main() of the browser benchmarks: the views need an application object and
// the browser set up as the program sets it up; offscreen unless told
// otherwise.
#include <benchmark/benchmark.h>
#include <QApplication>

#include "ui/browser/browser_setup.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  vkz::browser::SetUpShellBrowser();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
