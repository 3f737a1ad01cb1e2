// The window program picks its platform from what the environment offers;
// without a usable display it says so in one line and points to the
// command-line tool.
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "ui/support/display_check.h"
#include "ui/support/display_probes.h"

namespace vkz::test {

using namespace vkz::ui;

class DisplayCheckTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row gives the DISPLAY, WAYLAND_DISPLAY and platform settings, what each probe would
  // answer, and the platform expected.
  void platformFromTheEnvironment_data() {
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("xAnswers");
    QTest::addColumn<bool>("waylandUsable");
    QTest::addColumn<int>("chosen");
    // The enum values go through int because the table column holds plain ints.
    const int asChosen = int(Platform::AsChosen), x11 = int(Platform::X11), wl = int(Platform::Wayland),
              none = int(Platform::None);
    // clang-format off
    QTest::newRow("nothing set") << "" << "" << "" << true << true << none;
    // An answering X server with no Wayland name gives X11. The Wayland answer is false here but
    // is never asked for.
    QTest::newRow("X display") << ":0" << "" << "" << true << false << x11;
    QTest::newRow("X display, no server") << ":0" << "" << "" << false << false << none;
    // With both named and both usable, X11 is preferred.
    QTest::newRow("Wayland with an X server beside it") << ":0" << "wayland-0" << "" << true << true << x11;
    // Wayland is chosen only once the X probe fails.
    QTest::newRow("Wayland, the X server gone") << ":0" << "wayland-0" << "" << false << true << wl;
    QTest::newRow("Wayland alone") << "" << "wayland-0" << "" << true << true << wl;
    QTest::newRow("Wayland alone, unusable") << "" << "wayland-0" << "" << true << false << none;
    // Here DISPLAY is empty, so the X probe would abort. An explicit platform must therefore be
    // taken as chosen before any probe runs.
    QTest::newRow("a chosen platform") << "" << "" << "offscreen" << false << false << asChosen;
    // A chosen platform wins even when both displays would work.
    QTest::newRow("a chosen platform on Wayland") << ":0" << "wayland-0" << "wayland" << true << true << asChosen;
    // clang-format on
  }
  void platformFromTheEnvironment() {
    QFETCH(QString, display);
    QFETCH(QString, wayland);
    QFETCH(QString, platform);
    QFETCH(bool, xAnswers);
    QFETCH(bool, waylandUsable);
    QFETCH(int, chosen);
    // A probe is asked only for a display that is named.
    const DisplayProbes probes{[&] {
                                 // qFatal ends the whole test process, so a probe called for an
                                 // unnamed display cannot pass unnoticed.
                                 if (display.isEmpty()) qFatal("X asked for without DISPLAY");
                                 return xAnswers;
                               },
                               [&] {
                                 if (wayland.isEmpty()) qFatal("Wayland asked for without WAYLAND_DISPLAY");
                                 return waylandUsable;
                               }};
    // The environment fields go in the order display, Wayland, platform, matching the table
    // columns.
    QCOMPARE(int(ChoosePlatform({display.toStdString(), wayland.toStdString(), platform.toStdString()}, probes)),
             chosen);
  }

  void messageNamesTheToolBesideTheProgramAndWhatIsMissing() {
    // An empty environment must produce the message that both variables are unset.
    const std::string unset = NoDisplayMessage("build/kompresi-vorkel", {});
    QVERIFY(unset.find("DISPLAY and WAYLAND_DISPLAY are not set") != std::string::npos);
    // When the variables are set, the message must quote their values instead.
    const std::string unreachable = NoDisplayMessage("build/kompresi-vorkel", {":7", "wayland-3", ""});
    QVERIFY(unreachable.find("DISPLAY=:7") != std::string::npos);
    QVERIFY(unreachable.find("WAYLAND_DISPLAY=wayland-3") != std::string::npos);
    for (const std::string& message : {unset, unreachable}) {
      // The tool is named in the same folder as the program path given, here build.
      QVERIFY(message.find("build/vkz --help") != std::string::npos);
      // The message is a single line. Its trailing newline is added where it is printed.
      QVERIFY(message.find('\n') == std::string::npos);
    }
  }

  void nothingListensAtAMissingWaylandSocket() {
    QTemporaryDir runtime;
    // The runtime folder is empty, so no socket can exist in it.
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    QVERIFY(!WaylandUsable("wayland-0"));
    // A bare name and a full path into the empty folder must both report unusable.
    QVERIFY(!WaylandUsable(runtime.filePath(QStringLiteral("wayland-0")).toStdString()));
  }

  // Run for real: the toolkit would abort where no platform opens.
  void programWithoutAUsableDisplayPrintsOneLineAndFails_data() {
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("wayland");
    QTest::newRow("nothing set") << ""
                                 << "";
    QTest::newRow("Wayland without a compositor or an X server") << ""
                                                                 << "wayland-0";
    QTest::newRow("an X display nobody serves") << ":4091"
                                                << "";
  }
  void programWithoutAUsableDisplayPrintsOneLineAndFails() {
    QFETCH(QString, display);
    QFETCH(QString, wayland);
    QTemporaryDir runtime;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The variables are removed first, so the surrounding session cannot supply a display or a
    // chosen platform.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(name);
    if (!display.isEmpty()) environment.insert(QStringLiteral("DISPLAY"), display);
    if (!wayland.isEmpty()) environment.insert(QStringLiteral("WAYLAND_DISPLAY"), wayland);
    // The empty runtime folder keeps any real Wayland socket out of reach.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(KOMPRESI_VORKEL, {});
    // waitForFinished waits up to 30000 ms and returns false if the program has not ended by then.
    QVERIFY(program.waitForFinished(30000));
    // A normal exit with code 1 shows the program reported the problem itself rather than being
    // aborted by the toolkit.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    const DisplayEnvironment named{display.toStdString(), wayland.toStdString(), ""};
    // Standard error must hold exactly the message built from the same environment, followed by
    // one newline.
    QCOMPARE(QString::fromUtf8(program.readAllStandardError()),
             QString::fromStdString(NoDisplayMessage(KOMPRESI_VORKEL, named) + "\n"));
    QVERIFY(program.readAllStandardOutput().isEmpty());
  }
};

}  // namespace vkz::test

// The GUI-less main creates only a core application, so the test runs without any display.
QTEST_GUILESS_MAIN(vkz::test::DisplayCheckTest)
#include "display_check_test.moc"
