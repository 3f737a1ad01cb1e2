#include "tests/browser/test_home.h"
#include "ui/browser/browser_setup.h"
#include <QApplication>
#include <QtTest>
class ChangeNotifierTest : public QObject { Q_OBJECT };
VKZ_BROWSER_TEST_MAIN(ChangeNotifierTest)
#include "change_notifier_test.moc"
