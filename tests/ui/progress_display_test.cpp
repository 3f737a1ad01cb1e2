// The main window's progress display as the runs drive it.
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <climits>

#include "support/qt/dialog_script.h"
#include "support/qt/file_bytes.h"
#include "support/qt/window_test_main.h"
#include "ui/support/vorkel_application.h"
#include "ui/widgets/list_pack_model.h"
#include "ui/widgets/list_pack_view.h"
#include "ui/windows/main_window.h"
#include "ui/windows/save_dialog.h"
#include "ui/windows/windows.h"

namespace vkz::test {

using namespace vkz::ui;

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  // The filter is only installed, never removed. It counts paints from construction on, so
  // counters created after earlier paints have been flushed see only later ones.
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    // Returning false lets the paint still reach the widget; the counter only observes.
    return false;
  }
};

// Both sides go to RGB32 so that a screen grab and a widget grab compare by colour, whatever
// formats they came in.
QImage Pixels(const QPixmap& picture) { return picture.toImage().convertToFormat(QImage::Format_RGB32); }

// Whether what the window shows of `widget` is what the widget draws now.
bool ShowsAsItIs(QWidget* widget) {
  const QPoint at = widget->mapTo(widget->window(), QPoint());
  const QPixmap shown =
      widget->screen()->grabWindow(widget->window()->winId(), at.x(), at.y(), widget->width(), widget->height());
  // The screen grab is what was last painted into the window at the widget's place, and grab()
  // renders the widget's current state. They match only if no change is still waiting to be
  // painted.
  return Pixels(shown) == Pixels(widget->grab());
}

// A label is as wide as its text: none of it is cut off.
bool FitsItsText(const QLabel* label) {
  return label->width() >= label->fontMetrics().horizontalAdvance(label->text());
}

using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::seconds;

}  // namespace

class ProgressDisplayTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    window_ = std::make_unique<TformMain>();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    now_ = {};
    // The display reads time from now_, which starts at zero in every test and moves only when a
    // test advances it, so frame timing does not depend on the real clock.
    window_->progressDisplay().SetClock([this] { return now_; });
  }
  void cleanup() { window_.reset(); }

  void barClampsAndReadsBackTheClampedPosition_data() {
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("shown");
    // clang-format off
    QTest::newRow("inside") << 0 << 100 << 40 << 40;
    QTest::newRow("past the maximum") << 0 << 100 << 250 << 100;
    QTest::newRow("below the minimum") << 10 << 100 << -5 << 10;
    QTest::newRow("at the ends") << 0 << 37 << 37 << 37;
    QTest::newRow("whole 32-bit range, top") << INT_MIN << INT_MAX << INT_MAX << INT_MAX;
    QTest::newRow("whole 32-bit range, bottom") << INT_MIN << INT_MAX << INT_MIN << INT_MIN;
    QTest::newRow("large measure") << 0 << 1048575 << 2000000 << 1048575;
    // Cases: 250 in 0..100 reads back 100 and -5 in 10..100 reads back 10. With the range upside
    // down, 30 in 50..10 gives 50, so the minimum wins. The full int range must clamp without
    // overflow.
    QTest::newRow("range upside down") << 50 << 10 << 30 << 50;
    // clang-format on
  }
  void barClampsAndReadsBackTheClampedPosition() {
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, position);
    QFETCH(int, shown);
    vkz::ProgressDisplay& display = window_->progressDisplay();
    display.SetMinimum(minimum);
    display.SetMaximum(maximum);
    display.SetPosition(position);
    QCOMPARE(display.Position(), shown);
    QCOMPARE(window_->ProgressBar1->value(), shown);
    QCOMPARE(display.Minimum(), minimum);
    // The limits read back as set, even when inverted.
    QCOMPARE(display.Maximum(), maximum);
  }

  void advancingNeverCarriesThePositionPastTheMaximum() {
    vkz::ProgressDisplay& display = window_->progressDisplay();
    display.SetMinimum(0);
    display.SetMaximum(10);
    for (int step = 0; step < 5; ++step) vkz::Advance(display, 4);
    // Five steps of 4 would reach 20; the expected positions run 4, 8, 10, 10, 10.
    QCOMPARE(display.Position(), 10);
    QCOMPARE(window_->ProgressBar1->value(), 10);
  }

  void narrowingTheRangeMovesThePositionIn() {
    vkz::ProgressDisplay& display = window_->progressDisplay();
    display.SetMaximum(1000);
    display.SetPosition(800);
    display.SetMaximum(300);
    // Lowering the maximum below the current position must pull 800 in to 300 at once, without a
    // new SetPosition.
    QCOMPARE(display.Position(), 300);
    display.SetMinimum(0);
    QCOMPARE(window_->ProgressBar1->value(), 300);
  }

  void textsShowWholeAndRepaintAtOnce() {
    vkz::ProgressDisplay& display = window_->progressDisplay();
    PaintCounter state(window_->keadaanProses);
    PaintCounter step(window_->labelProgress);
    const std::string busy = "Sedang memampatkan arsip...";
    // The é characters are UTF-8 bytes, so the label must decode the text as UTF-8, which is why
    // it is compared through fromUtf8.
    const std::string reading = "Membaca berkas laporan-tahunan-\xc3\xa9t\xc3\xa9.txt";
    display.SetStateText(busy);
    display.SetStepText(reading);
    display.Repaint();
    // Painted before the call returned, without the event loop.
    QVERIFY(state.paints > 0);
    QVERIFY(step.paints > 0);
    QCOMPARE(window_->keadaanProses->text(), QString::fromStdString(busy));
    QCOMPARE(window_->labelProgress->text(), QString::fromUtf8(reading.c_str()));
    QVERIFY(FitsItsText(window_->labelProgress));
  }

  // A frame of 16 ms; each row asks for paints at the times given, in µs,
  // and says which of them are done, and whether one is still held at the end.
  void gateLetsOnePaintThroughAFrame_data() {
    // With a 16 000 µs frame, "within one frame" passes 0 and holds 1000, 8000 and 15999. In "held
    // ones do not move the frame", 20000 passes because it is measured from the paint at 0, not
    // from the held 10000; 30000 is then only 10000 after 20000 and stays held.
    QTest::addColumn<QList<int>>("times");
    QTest::addColumn<QString>("painted");
    QTest::addColumn<bool>("heldAtEnd");
    // clang-format off
    QTest::newRow("the first of a run") << QList<int>{5000} << "1" << false;
    QTest::newRow("within one frame") << QList<int>{0, 1000, 8000, 15999} << "1000" << true;
    QTest::newRow("a frame after the last paint") << QList<int>{0, 16000, 31999, 32000} << "1101" << false;
    QTest::newRow("held ones do not move the frame") << QList<int>{0, 10000, 20000, 30000} << "1010" << true;
    QTest::newRow("long after") << QList<int>{0, 9000000} << "11" << false;
    // clang-format on
  }
  void gateLetsOnePaintThroughAFrame() {
    QFETCH(QList<int>, times);
    QFETCH(QString, painted);
    QFETCH(bool, heldAtEnd);
    FrameGate gate;
    microseconds now{};
    gate.SetClock([&now] { return now; });
    QString seen;
    for (const int time : times) {
      now = microseconds(time);
      seen += gate.Admit(milliseconds(16)) ? '1' : '0';
    }
    QCOMPARE(seen, painted);
    QCOMPARE(gate.EndRun(), heldAtEnd);
    // EndRun reports whether a paint was held and clears it, so a second call finds nothing.
    QVERIFY(!gate.EndRun());
    // The next run paints its first step at once, within the same frame.
    QVERIFY(gate.Admit(milliseconds(16)));
  }

  // What the run changed within a frame, the list included, shows at its
  // first paint a frame on, painted once.
  void repaintShowsTheWindowAsTheRunLeftItOnceAFrame() {
    auto* rows = static_cast<ListPackModel*>(window_->listPack->model());
    for (const char* name : {"a", "b", "c"}) rows->Append({{name, "1 KB", "/tmp/x", name, "/tmp/x"}});
    window_->processingList().UpdateTotalSize();
    // Flushes the paints caused by the appended rows, so the counters installed below start from
    // zero.
    QCoreApplication::processEvents();
    vkz::ProgressDisplay& display = window_->progressDisplay();
    // Passes the gate at time zero and opens the frame that the next two calls fall inside.
    display.Repaint();  // the run's first
    PaintCounter list(window_->listPack->viewport());
    PaintCounter step(window_->labelProgress);
    for (const char* text : {"Menulis a", "Menulis b"}) {
      now_ += milliseconds(1);
      display.SetStepText(text);
      window_->processingList().RemoveFirst();
      display.Repaint();
    }
    // At 1 ms and 2 ms both calls are held, although the model has already lost two rows.
    QCOMPARE(list.paints, 0);
    QCOMPARE(step.paints, 0);
    QCOMPARE(rows->rowCount(), 1);
    now_ += seconds(1);
    // At 1002 ms the frame has passed; this single paint must show both the held text and the list
    // as they are now.
    display.Repaint();
    QVERIFY(list.paints > 0);
    QCOMPARE(step.paints, 1);
    QVERIFY(FitsItsText(window_->labelProgress));
    QVERIFY(ShowsAsItIs(window_->labelProgress));
    QVERIFY(ShowsAsItIs(window_->listPack->viewport()));
  }

  // A whole compression within one frame: only its first step is painted
  // along the way, and what came after it shows when the box comes up.
  void runEndPaintsWhatWasHeldBeforeItsBox_data() {
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::newRow("finished") << false << QMessageBox::NoIcon;
    QTest::newRow("stopped by an error") << true << QMessageBox::Critical;
  }
  void runEndPaintsWhatWasHeldBeforeItsBox() {
    QFETCH(bool, fails);
    QFETCH(QMessageBox::Icon, icon);
    QTemporaryDir dir;
    auto* rows = static_cast<ListPackModel*>(window_->listPack->model());
    // Two 3000-byte files. In the failing row, b.txt is removed after the total size has been
    // counted, so the run stops on it.
    for (const QString name : {"a.txt", "b.txt"}) {
      const QString path = dir.filePath(name);
      WriteFile(path, 3000);
      rows->Append({{name, "3 KB", path, name, path}});
    }
    window_->processingList().UpdateTotalSize();
    if (fails) QVERIFY(QFile::remove(dir.filePath("b.txt")));
    QCoreApplication::processEvents();
    DialogScript dialogs;
    dialogs.saveAs(dir.filePath("arsip"));
    QVERIFY(window_->SaveDialog1->Execute());
    PaintCounter step(window_->labelProgress);
    bool shownAsItIs = false;
    QString stepText;
    int stepPaints = 0;
    // The callback runs while the box is up, recording how far the label was painted and whether
    // the screen matches it at that moment.
    dialogs.press(QMessageBox::Ok, [&] {
      stepPaints = step.paints;
      stepText = window_->labelProgress->text();
      shownAsItIs = ShowsAsItIs(window_->labelProgress) && ShowsAsItIs(window_->keadaanProses) &&
                    ShowsAsItIs(window_->ProgressBar1) && FitsItsText(window_->labelProgress) &&
                    FitsItsText(window_->keadaanProses);
    });
    // now_ never moves during this run, so every step after the first falls within one frame and
    // is held until the run's end.
    window_->Encode();
    QCOMPARE(dialogs.unexpected, 0);
    QCOMPARE(dialogs.boxes.size(), size_t{1});
    QCOMPARE(dialogs.boxes[0].icon, icon);
    // Exactly two label paints: the first step and the end. A text other than the initial one
    // proves that the held steps were painted before the box.
    QCOMPARE(stepPaints, 2);  // the run's first step, and its end
    QVERIFY(stepText != "Inisialisasi...");
    QVERIFY(shownAsItIs);
  }

  void runEndGivesTheWindowBack() {
    window_->setEnabled(false);
    window_->progressDisplay().EnableMainWindow();
    QVERIFY(window_->isEnabled());
  }

  void finalMessageIsAPlainBox() {
    DialogScript dialogs(QMessageBox::Ok);
    window_->progressDisplay().ShowMessage("Waktu: 0,5 detik\r\nRasio: 42,0 %");
    QCOMPARE(dialogs.boxes.size(), size_t{1});
    const SeenBox& box = dialogs.boxes.front();
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QCOMPARE(box.title, QString("Kompresi Vorkel"));
    // The CR LF in the message reaches the box as a single line feed.
    QCOMPARE(box.text, QString("Waktu: 0,5 detik\nRasio: 42,0 %"));
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  }

 private:
  std::unique_ptr<TformMain> window_;
  // Read by the display's clock lambda set in init; nanoseconds, while the gate test drives its
  // clock in microseconds.
  std::chrono::nanoseconds now_{};
};

}  // namespace vkz::test

VKZ_WINDOW_TEST_MAIN(vkz::test::ProgressDisplayTest)

#include "progress_display_test.moc"
