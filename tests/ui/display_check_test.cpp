// Without a display the window program says so in one line and points to the
// command-line tool.
#include <QProcess>
#include <QTest>

#include "ui/support/display_check.h"

namespace vkz::test {

using namespace vkz::ui;

class DisplayCheckTest : public QObject {
  Q_OBJECT

 private slots:
  void displayFromTheEnvironment_data() {
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("found");
    // clang-format off
    QTest::newRow("nothing set") << "" << "" << "" << false;
    QTest::newRow("X display") << ":0" << "" << "" << true;
    QTest::newRow("Wayland") << "" << "wayland-0" << "" << true;
    QTest::newRow("a chosen platform") << "" << "" << "offscreen" << true;
    // clang-format on
  }
  void displayFromTheEnvironment() {
    QFETCH(QString, display);
    QFETCH(QString, wayland);
    QFETCH(QString, platform);
    QFETCH(bool, found);
    QCOMPARE(HasDisplay({display.toStdString(), wayland.toStdString(), platform.toStdString()}), found);
  }

  void messageNamesTheToolBesideTheProgram() {
    const std::string message = NoDisplayMessage("build/kompresi-vorkel");
    QVERIFY(message.find("no display") != std::string::npos);
    QVERIFY(message.find("build/vkz --help") != std::string::npos);
    QVERIFY(message.find('\n') == std::string::npos);
  }

  void programWithoutADisplayPrintsOneLineAndFails() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(name);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(KOMPRESI_VORKEL, {});
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY(program.exitCode() != 0);
    QCOMPARE(QString::fromUtf8(program.readAllStandardError()),
             QString::fromStdString(NoDisplayMessage(KOMPRESI_VORKEL) + "\n"));
    QVERIFY(program.readAllStandardOutput().isEmpty());
  }
};

}  // namespace vkz::test

QTEST_GUILESS_MAIN(vkz::test::DisplayCheckTest)
#include "display_check_test.moc"
