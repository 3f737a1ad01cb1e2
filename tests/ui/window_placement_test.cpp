// Where the windows stand: the main window snapping to the screen's edges,
// frames centred on the screen or on the main window (again once the window
// manager has told the frame), and a minimize by the window manager counting
// as the secondary window going away.
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "support/qt/window_driver.h"
#include "support/qt/window_test_main.h"
#include "ui/support/edge_snap.h"
#include "ui/support/frame_centring.h"
#include "ui/support/message_boxes.h"
#include "ui/support/modal_dialogs.h"
#include "ui/support/vorkel_application.h"
#include "ui/windows/main_window.h"
#include "ui/windows/target_directory.h"
#include "ui/windows/tentang_vorkel.h"
#include "ui/windows/windows.h"

namespace vkz::test {

using namespace vkz::ui;

namespace {

bool CentredOn(const QRect& frame, QPoint centre) { return (frame.center() - centre).manhattanLength() <= 1; }

// Where a frame of those sides stands around the window's client area.
QRect FramedAs(const QWidget& window, QMargins frame) { return window.geometry().marginsAdded(frame); }

// A window to be centred on kCentre by its frame, whose sides the test
// tells as the window manager would.
constexpr QPoint kCentre(500, 400);
struct ToldFrameWindow {
  explicit ToldFrameWindow(QSize size) : centring(new FrameCentring(&window, [] { return kCentre; })) {
    window.resize(size);
    centring->SetFrameMargins([this] { return frame; });
  }
  QWidget window;
  QMargins frame;
  FrameCentring* centring;  // the window's child
};

// Counts the update requests a widget gets.
struct UpdateRequests : QObject {
  explicit UpdateRequests(QWidget* widget) { widget->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::UpdateRequest) ++count;
    return false;
  }
  int count = 0;
};

// True once every call queued to `context` before it has run.
bool RunQueuedCalls(QObject* context) {
  bool reached = false;
  QMetaObject::invokeMethod(
      context, [&reached] { reached = true; }, Qt::QueuedConnection);
  return QTest::qWaitFor([&reached] { return reached; });
}

}  // namespace

class WindowPlacementTest : public QObject {
  Q_OBJECT

 private slots:
  // Once on the screen, the main window is placed once more, after the
  // events that brought it there: the cases below move it from there.
  void initTestCase() {
    QVERIFY(StartProgramWindows());
    QVERIFY(RunQueuedCalls(formMain));
  }
  void cleanupTestCase() { DestroyWindows(); }

  void snappedFramePosition_data() {
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QPoint>("snapped");
    // A 1024 x 768 area and a 695 x 600 frame: its right edge is at 694 +
    // left, its bottom at 599 + top.
    // clang-format off
    QTest::newRow("far from every edge") << QRect(100, 80, 695, 600) << QPoint(100, 80);
    QTest::newRow("10 inside the left edge") << QRect(10, 80, 695, 600) << QPoint(0, 80);
    QTest::newRow("11 inside the left edge") << QRect(11, 80, 695, 600) << QPoint(11, 80);
    QTest::newRow("10 beyond the left edge") << QRect(-10, 80, 695, 600) << QPoint(0, 80);
    QTest::newRow("near the top") << QRect(100, 4, 695, 600) << QPoint(100, 0);
    QTest::newRow("near the right edge") << QRect(1024 - 695 - 9, 80, 695, 600) << QPoint(1024 - 695, 80);
    QTest::newRow("beyond the right edge") << QRect(1024 - 695 + 7, 80, 695, 600) << QPoint(1024 - 695, 80);
    QTest::newRow("near the bottom right corner")
        << QRect(1024 - 695 - 3, 768 - 600 + 6, 695, 600) << QPoint(1024 - 695, 768 - 600);
    QTest::newRow("near both sides: the left wins") << QRect(5, 80, 1030, 600) << QPoint(0, 80);
    // clang-format on
  }
  void snappedFramePosition() {
    QFETCH(QRect, frame);
    QFETCH(QPoint, snapped);
    QCOMPARE(SnappedFramePosition(frame, QRect(0, 0, 1024, 768), TformMain::kSnapDistance), snapped);
  }

  void mainWindowSnapsWhenMovedNearAnEdge() {
    const QRect area = formMain->screen()->availableGeometry();
    const QSize frame = FrameGeometry(formMain).size();
    MoveFrameTo(formMain, area.topLeft() + QPoint(7, 3));
    QTRY_COMPARE(FrameGeometry(formMain).topLeft(), area.topLeft());
    MoveFrameTo(formMain, QPoint(area.right() - frame.width() - 8, area.top()));
    QTRY_COMPARE(FrameGeometry(formMain).right(), area.right());
    // Back in the middle: where the screen leaves room for it.
    MoveFrameTo(formMain, area.center() - QPoint(frame.width(), frame.height()) / 2);
  }

  // The window manager tells the frame after the first show: the window is
  // placed once more with it, and left where the user puts it afterwards.
  void centredAgainOnceTheFrameIsKnown() {
    ToldFrameWindow told(QSize(300, 200));
    auto framed = [&] { return FramedAs(told.window, told.frame); };
    told.window.show();
    told.centring->Centre();
    QTRY_VERIFY(CentredOn(framed(), kCentre));

    told.frame = QMargins(4, 24, 4, 4);
    told.window.update();
    QTRY_VERIFY(CentredOn(framed(), kCentre));

    told.window.move(20, 30);
    told.frame = QMargins(6, 30, 6, 6);
    UpdateRequests requests(&told.window);
    told.window.update();
    // A placement the news would bring is queued as the update is delivered:
    // it comes before a marker queued after that.
    QTRY_VERIFY(requests.count > 0);
    QVERIFY(RunQueuedCalls(&told.window));
    QCOMPARE(told.window.pos(), QPoint(20, 30));
  }

  // While the window manager builds its frame, the toolkit can read that
  // frame as 1 x 1 pixels: sides below zero. Placed by it, the window would
  // have its corner on the centre; it is placed as if it had no frame yet,
  // and again once the real frame is told.
  void aFrameSmallerThanTheWindowIsNotKnownYet() {
    ToldFrameWindow told(QSize(300, 200));
    told.frame = QMargins(0, 0, -299, -199);
    told.window.show();
    told.centring->Centre();
    QTRY_VERIFY(CentredOn(FramedAs(told.window, QMargins()), kCentre));

    told.frame = QMargins(4, 24, 4, 4);
    told.window.update();
    QTRY_VERIFY(CentredOn(FramedAs(told.window, told.frame), kCentre));
  }

  // Hidden, a window loses its frame; shown again it gets the same one. It
  // is placed with that frame at once, and once more when the window manager
  // tells the frame, which it may have put elsewhere as it framed it.
  void aWindowShownAgainIsPlacedWithItsLastFrame() {
    ToldFrameWindow told(QSize(300, 200));
    told.window.show();
    told.centring->Centre();
    told.frame = QMargins(4, 24, 4, 4);
    told.window.update();
    QTRY_VERIFY(CentredOn(FramedAs(told.window, told.frame), kCentre));

    told.window.hide();
    told.frame = QMargins();
    told.window.move(0, 0);
    told.window.show();
    told.centring->Centre();
    QTRY_VERIFY(CentredOn(FramedAs(told.window, QMargins(4, 24, 4, 4)), kCentre));

    told.window.move(0, 0);
    told.frame = QMargins(4, 24, 4, 4);
    told.window.update();
    QTRY_VERIFY(CentredOn(FramedAs(told.window, told.frame), kCentre));
  }

  // The main window keeps its outer size: once the frame is told, its client
  // is made smaller, which the window manager carries out in its own time.
  // It is centred by the outer size whatever size its client has meanwhile.
  void aWindowThatKeepsItsOuterSizeIsCentredByIt() {
    ToldFrameWindow told(QSize(320, 240));
    told.centring->SetOuterSize(QSize(320, 240));
    told.window.show();
    told.centring->Centre();
    told.frame = QMargins(4, 24, 4, 4);
    told.window.update();
    QTRY_VERIFY(CentredOn(QRect(told.window.geometry().topLeft() - QPoint(4, 24), QSize(320, 240)), kCentre));
  }

  void secondaryWindowsCentredOnTheMainWindow() {
    MoveFrameTo(formMain, formMain->screen()->availableGeometry().topLeft() + QPoint(40, 0));
    for (QWidget* window : {static_cast<QWidget*>(Tentang), static_cast<QWidget*>(targetDirectory)}) {
      ShowWindow(window);
      QVERIFY(QTest::qWaitForWindowExposed(window));
      QVERIFY2(CentredOn(FrameGeometry(window), FrameGeometry(formMain).center()), qPrintable(window->objectName()));
      window->hide();
    }
  }

  // The user may resize the target-folder dialog: shown again, it is
  // centred as large as it was left.
  void resizedDialogCentredWithItsNewSize() {
    const QSize designed = targetDirectory->size();
    ShowWindow(targetDirectory);
    QVERIFY(QTest::qWaitForWindowExposed(targetDirectory));
    targetDirectory->resize(designed + QSize(80, 60));
    targetDirectory->hide();
    ShowWindow(targetDirectory);
    QVERIFY(QTest::qWaitForWindowExposed(targetDirectory));
    QCOMPARE(targetDirectory->size(), designed + QSize(80, 60));
    QTRY_VERIFY(CentredOn(FrameGeometry(targetDirectory), FrameGeometry(formMain).center()));
    targetDirectory->hide();
    targetDirectory->resize(designed);
  }

  // A message box sizes itself to its text as it is shown.
  void messageBoxesCentredOnTheScreen() {
    QRect shownAt;
    const DialogRunner previous = ReplaceDialogRunner([&](QDialog& dialog) {
      dialog.show();
      if (!QTest::qWaitForWindowExposed(&dialog)) return int(QMessageBox::Cancel);
      shownAt = FrameGeometry(&dialog);
      dialog.hide();
      return int(QMessageBox::Ok);
    });
    ShowMessageBox(QMessageBox::Warning, QStringLiteral("Warning"),
                   QStringLiteral("Sebuah pesan yang cukup panjang sehingga kotaknya lebih lebar dari biasanya.\r\n\r\n"
                                  "Baris kedua."));
    ReplaceDialogRunner(previous);
    QVERIFY(shownAt.width() > 200);
    QVERIFY2(CentredOn(shownAt, ScreenCentre()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                .arg(shownAt.x())
                                                                .arg(shownAt.y())
                                                                .arg(shownAt.width())
                                                                .arg(shownAt.height())));
  }

  // A minimize stops the window being visible: the main window takes input
  // again; restored, the window holds the main window again.
  void minimizedSecondaryWindowGivesTheMainWindowBack() {
    for (QWidget* window : {static_cast<QWidget*>(Tentang), static_cast<QWidget*>(targetDirectory)}) {
      ShowWindow(window);
      QVERIFY(!formMain->isEnabled());
      window->setWindowState(Qt::WindowMinimized);
      QVERIFY2(formMain->isEnabled(), qPrintable(window->objectName()));
      window->setWindowState(Qt::WindowNoState);
      QVERIFY2(!formMain->isEnabled(), qPrintable(window->objectName()));
      window->close();
      QVERIFY(formMain->isEnabled());
    }
  }
};

}  // namespace vkz::test

VKZ_WINDOW_TEST_MAIN(vkz::test::WindowPlacementTest)

#include "window_placement_test.moc"
