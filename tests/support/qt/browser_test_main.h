#pragma once
// main() for a Qt Test class of the folder browser: temporary home, offscreen,
// the browser set up as the program sets it up.
#include <QApplication>
#include <QTest>

#include "support/qt/test_home.h"
#include "ui/browser/browser_setup.h"

#define VKZ_BROWSER_TEST_MAIN(TestClass)    \
  int main(int argc, char** argv) {         \
    vkz::test::UseTemporaryHome();          \
    QApplication app(argc, argv);           \
    vkz::browser::SetUpShellBrowser();      \
    TestClass test;                         \
    return QTest::qExec(&test, argc, argv); \
  }
