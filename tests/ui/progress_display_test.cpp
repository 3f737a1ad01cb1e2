// The main window's progress display as the runs drive it.
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <climits>

#include "support/qt/dialog_script.h"
#include "support/qt/window_test_main.h"
#include "ui/support/vorkel_application.h"
#include "ui/widgets/list_pack_model.h"
#include "ui/widgets/list_pack_view.h"
#include "ui/windows/main_window.h"
#include "ui/windows/windows.h"

namespace vkz::test {

using namespace vkz::ui;

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

}  // namespace

class ProgressDisplayTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    window_ = std::make_unique<TformMain>();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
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
    QCOMPARE(display.Maximum(), maximum);
  }

  void advancingNeverCarriesThePositionPastTheMaximum() {
    vkz::ProgressDisplay& display = window_->progressDisplay();
    display.SetMinimum(0);
    display.SetMaximum(10);
    for (int step = 0; step < 5; ++step) vkz::Advance(display, 4);
    QCOMPARE(display.Position(), 10);
    QCOMPARE(window_->ProgressBar1->value(), 10);
  }

  void narrowingTheRangeMovesThePositionIn() {
    vkz::ProgressDisplay& display = window_->progressDisplay();
    display.SetMaximum(1000);
    display.SetPosition(800);
    display.SetMaximum(300);
    QCOMPARE(display.Position(), 300);
    display.SetMinimum(0);
    QCOMPARE(window_->ProgressBar1->value(), 300);
  }

  void textsShowWholeAndRepaintAtOnce() {
    vkz::ProgressDisplay& display = window_->progressDisplay();
    PaintCounter state(window_->keadaanProses);
    PaintCounter step(window_->labelProgress);
    const std::string busy = "Sedang memampatkan arsip...";
    const std::string reading = "Membaca berkas laporan-tahunan-\xc3\xa9t\xc3\xa9.txt";
    display.SetStateText(busy);
    display.SetStepText(reading);
    display.Repaint();
    // Painted before the call returned, without the event loop.
    QVERIFY(state.paints > 0);
    QVERIFY(step.paints > 0);
    QCOMPARE(window_->keadaanProses->text(), QString::fromStdString(busy));
    QCOMPARE(window_->labelProgress->text(), QString::fromUtf8(reading.c_str()));
    QVERIFY(window_->labelProgress->width() >=
            window_->labelProgress->fontMetrics().horizontalAdvance(window_->labelProgress->text()));
  }

  // What the run took off the list shows at its next repaint, without the
  // event loop.
  void repaintShowsTheListAsTheRunLeftIt() {
    auto* rows = static_cast<ListPackModel*>(window_->listPack->model());
    for (const char* name : {"a", "b", "c"}) rows->Append({{name, "1 KB", "/tmp/x", name, "/tmp/x"}});
    window_->processingList().UpdateTotalSize();
    QCoreApplication::processEvents();
    window_->progressDisplay().Repaint();
    PaintCounter list(window_->listPack->viewport());
    window_->processingList().RemoveFirst();
    window_->progressDisplay().Repaint();
    QVERIFY(list.paints > 0);
    QCOMPARE(rows->rowCount(), 2);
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
    QCOMPARE(box.text, QString("Waktu: 0,5 detik\nRasio: 42,0 %"));
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  }

 private:
  std::unique_ptr<TformMain> window_;
};

}  // namespace vkz::test

VKZ_WINDOW_TEST_MAIN(vkz::test::ProgressDisplayTest)

#include "progress_display_test.moc"
