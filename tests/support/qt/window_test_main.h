#pragma once
// main() for a Qt Test class of the window program: temporary home, and the
// application made and prepared as the program makes and prepares it.
#include <QTest>

#include "support/qt/test_home.h"
#include "ui/support/vorkel_application.h"
#include "ui/windows/windows.h"

#define VKZ_WINDOW_TEST_MAIN(TestClass)         \
  int main(int argc, char** argv) {             \
    vkz::test::UseTemporaryHome();              \
    vkz::ui::VorkelApplication app(argc, argv); \
    vkz::ui::PrepareApplication();              \
    TestClass test;                             \
    return QTest::qExec(&test, argc, argv);     \
  }
