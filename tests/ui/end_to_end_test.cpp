// The whole program as a user meets it: files found in the folder browser,
// listed, packed into an archive through the save dialog, the archive listed
// and unpacked into a folder picked in the target-folder dialog, and the
// files back byte for byte.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QMap>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <memory>

#include "support/qt/file_bytes.h"
#include "support/qt/frame_clock.h"
#include "support/qt/window_driver.h"
#include "support/qt/window_test_main.h"
#include "ui/browser/t_shell_list_view.h"
#include "ui/browser/t_shell_tree_view.h"
#include "ui/support/vorkel_application.h"
#include "ui/windows/main_window.h"
#include "ui/windows/target_directory.h"
#include "ui/windows/windows.h"

namespace vkz::test {

using namespace vkz::ui;

namespace {

// What the window showed at each of its repaints during a run.
struct Seen {
  QString state;
  QString step;
  QStringList listed;
  QString total;
  bool operator==(const Seen&) const = default;
};

// Records the window at every paint of the step text; a run paints only
// through its synchronous repaints, so these are the moments the user sees.
class RunWatcher : public QObject {
 public:
  RunWatcher() { formMain->labelProgress->installEventFilter(this); }
  ~RunWatcher() override { formMain->labelProgress->removeEventFilter(this); }

  std::vector<Seen> seen;

  // Before a run the window may draw what the closed dialog uncovered.
  void dropIdleStart() {
    while (!seen.empty() && seen.front().state == "Siap digunakan") seen.erase(seen.begin());
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      Seen now{formMain->keadaanProses->text(), formMain->labelProgress->text(), ListedNames(),
               formMain->statBarPanelText(1)};
      if (seen.empty() || !(seen.back() == now)) seen.push_back(now);
    }
    return false;
  }
};

QByteArray Bytes(qsizetype size, quint32 seed) {
  QByteArray bytes(size, Qt::Uninitialized);
  QRandomGenerator random(seed);
  // Skewed towards a few values, so that the code is not flat.
  for (char& byte : bytes) byte = char("aaaabbbcccdefghij\n \x00\xff"[random.bounded(20)]);
  return bytes;
}

// Shannon entropy of the bytes, in bits per byte.
double Entropy(const QByteArray& bytes) {
  double counts[256] = {};
  for (char byte : bytes) counts[uchar(byte)] += 1;
  double entropy = 0;
  for (double count : counts) {
    if (count > 0) entropy -= count / bytes.size() * std::log2(count / bytes.size());
  }
  return entropy;
}

}  // namespace

class EndToEndTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // Indonesian numbers: the statistics message takes the user's comma.
    QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    // The user's folder is there before the program starts.
    work_ = std::make_unique<QTemporaryDir>(QDir::homePath() + "/Desktop/kerja-XXXXXX");
    QVERIFY(QDir(work_->path()).mkdir("hasil"));
    CreateWindows();
    ShowMainWindow();
    QVERIFY(BecomesActive(formMain));
    // The runs paint at each of their steps, as slow ones do.
    formMain->progressDisplay().SetClock(SecondPerReading());
  }
  void cleanupTestCase() { DestroyWindows(); }

  void packAndUnpackThroughTheWindows() {
    QTemporaryDir& work = *work_;
    const QString folder = QFileInfo(work.path()).fileName();
    const QByteArray contents[] = {Bytes(3000, 1), Bytes(70000, 2), Bytes(1, 3)};
    const QStringList names{"laporan.txt", "gambar.bin", "satu.dat"};
    for (int i = 0; i < 3; ++i) WriteFile(work.filePath(names[i]), contents[i]);
    WriteFile(work.filePath("catatan.txt"), "bukan arsip");

    // Browse: the Desktop is shown first; a double-click opens the folder.
    vkz::browser::TShellListView* list = formMain->ShellListView1;
    QVERIFY(RowOf(list, folder) >= 0);
    DoubleClickRow(list, RowOf(list, folder));
    QTRY_COMPARE(list->rootFolder()->parsingPath(), work.path());

    // Three files and a folder, selected out of row order; Ins.
    SelectRows(list, {"satu.dat", "hasil", "laporan.txt", "gambar.bin"});
    QCOMPARE(list->selectedCount(), 4);
    PressInMainWindow(Qt::Key_Insert);
    QStringList inRowOrder = names;
    std::sort(inRowOrder.begin(), inRowOrder.end(),
              [list](const QString& a, const QString& b) { return RowOf(list, a) < RowOf(list, b); });
    QCOMPARE(ListedNames(), inRowOrder);
    QCOMPARE(list->selectedCount(), 0);
    QCOMPARE(ListedText(0, 2), work.filePath(inRowOrder[0]));
    QCOMPARE(formMain->statBarPanelText(1), QString("73 KB"));  // 3 + 69 + 1

    // Ctrl+M, the save dialog answered with a name without extension.
    RunWatcher watcher;
    DialogScript dialogs;
    bool barFullDuringMessage = false;
    bool idleDuringMessage = false;
    dialogs.saveAs(work.filePath("paket")).press(QMessageBox::Ok, [&] {
      barFullDuringMessage =
          formMain->ProgressBar1->value() == formMain->ProgressBar1->maximum() && formMain->ProgressBar1->maximum() > 0;
      idleDuringMessage = formMain->keadaanProses->text() == "Siap digunakan" &&
                          formMain->labelProgress->text() == QString(9, ' ') && formMain->isEnabled();
    });
    PressInMainWindow(Qt::Key_M, Qt::ControlModifier);
    QVERIFY(dialogs.done());
    QCOMPARE(dialogs.unexpected, 0);
    const QString archive = work.filePath("paket.vkz");
    QVERIFY(QFile::exists(archive));

    watcher.dropIdleStart();
    const QString busy = "Sedang memampatkan... Arsip hasil:  paket.vkz";
    const QStringList& l = inRowOrder;
    const QMap<QString, int> kb{{"laporan.txt", 3}, {"gambar.bin", 69}, {"satu.dat", 1}};
    const QString afterFirst = QString::number(kb[l[1]] + kb[l[2]]) + " KB";
    const QString afterSecond = QString::number(kb[l[2]]) + " KB";
    const std::vector<Seen> expected{
        {busy, "Inisialisasi...", l, "73 KB"},
        {busy, "Mencatat jumlah file...", l, "73 KB"},
        {busy, "Membaca arsip:    " + l[0] + " ...", l, "73 KB"},
        {busy, "Membaca arsip:    " + l[1] + " ...", l, "73 KB"},
        {busy, "Membaca arsip:    " + l[2] + " ...", l, "73 KB"},
        {busy, "Membentuk pohon huffman...", l, "73 KB"},
        {busy, "Menurunkan kode...", l, "73 KB"},
        {busy, "Menuliskan header...", l, "73 KB"},
        {busy, "Menulis kode huffman untuk arsip:    " + l[0] + " ...", l, "73 KB"},
        {busy, "Menulis kode huffman untuk arsip:    " + l[1] + " ...", l.mid(1), afterFirst},
        {busy, "Menulis kode huffman untuk arsip:    " + l[2] + " ...", l.mid(2), afterSecond},
        {busy, "Pemampatan selesai", {}, "0 KB"},
    };
    for (size_t i = 0; i < std::min(watcher.seen.size(), expected.size()); ++i) {
      QCOMPARE(watcher.seen[i].state, expected[i].state);
      QCOMPARE(watcher.seen[i].step, expected[i].step);
      QCOMPARE(watcher.seen[i].listed, expected[i].listed);
      QCOMPARE(watcher.seen[i].total, expected[i].total);
    }
    // Once the run has returned, the event loop may draw the idle window.
    if (watcher.seen.size() == expected.size() + 1) {
      QCOMPARE(watcher.seen.back(), (Seen{"Siap digunakan", QString(9, ' '), {}, "0 KB"}));
      watcher.seen.pop_back();
    }
    QCOMPARE(watcher.seen.size(), expected.size());
    QVERIFY(barFullDuringMessage);
    QVERIFY(idleDuringMessage);
    QCOMPARE(formMain->ProgressBar1->value(), 0);
    QCOMPARE(formMain->statBarPanelText(1), QString("0 KB"));

    const QByteArray all = contents[0] + contents[1] + contents[2];
    const QStringList lines = dialogs.boxes.at(0).text.split('\n');
    QCOMPARE(lines.size(), 10);
    QCOMPARE(lines.mid(0, 4), QStringList({"Pemampatan Berhasil!!!", "", "Statistik pemampatan:", ""}));
    QVERIFY2(QRegularExpression("^Waktu:  \\d\\d:\\d\\d:\\d\\d\\.\\d{1,3}$").match(lines[4]).hasMatch(),
             qPrintable(lines[4]));
    const qint64 archiveSize = QFileInfo(archive).size();
    QCOMPARE(lines[5],
             "Nisbah:  " + QString::number(double(archiveSize) / all.size() * 100, 'f', 2).replace('.', ',') + " %");
    QCOMPARE(lines[6], "Ukuran file input:  " + QString::number(all.size()) + " bytes");
    QCOMPARE(lines[7], "Ukuran file output:  " + QString::number(archiveSize) + " bytes");
    QVERIFY2(QRegularExpression("^Rata-rata panjang bit/simbol:  [1-8],\\d{4} bit/simbol$").match(lines[8]).hasMatch(),
             qPrintable(lines[8]));
    QCOMPARE(lines[9], "Entropi ideal:  " + QString::number(Entropy(all), 'f', 4).replace('.', ','));

    // The new archive shows after "Segarkan "; list it with another file.
    QTest::mouseClick(formMain->refButt, Qt::LeftButton);
    QVERIFY(RowOf(list, "paket.vkz") >= 0);
    SelectRows(list, {"paket.vkz", "catatan.txt"});
    PressInMainWindow(Qt::Key_Insert);
    QCOMPARE(ListedNames().size(), 2);

    // Ctrl+N: only the archive goes on, and the dialog holds the main window.
    DialogScript question;
    question.press(QMessageBox::Yes);
    PressInMainWindow(Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(question.boxes.size(), size_t{1});
    QCOMPARE(ListedNames(), QStringList({"paket.vkz"}));
    QVERIFY(targetDirectory->isVisible());
    QVERIFY(!formMain->isEnabled());
    QVERIFY(!targetDirectory->okeButt->isEnabled());

    QVERIFY(ClickNodePath(targetDirectory->targetTreeView, {folder, "hasil"}));
    QTRY_VERIFY(targetDirectory->okeButt->isEnabled());
    RunWatcher unpacking;
    DialogScript done;
    bool windowBackDuringRun = false;
    done.press(QMessageBox::Ok, [&] { windowBackDuringRun = formMain->isEnabled() && !targetDirectory->isVisible(); });
    QTest::mouseClick(targetDirectory->okeButt, Qt::LeftButton);
    QVERIFY(done.done());
    QCOMPARE(done.unexpected, 0);
    QVERIFY(windowBackDuringRun);
    unpacking.dropIdleStart();
    QVERIFY(!unpacking.seen.empty());
    QCOMPARE(unpacking.seen.front().state, QString("Sedang menirmampatkan..."));
    QCOMPARE(unpacking.seen.front().step, QString("Inisialisasi..."));
    QVERIFY(done.boxes.at(0).text.startsWith("Penirmampatan Berhasil!!!\n\nStatistik penirmampatan:\n\nWaktu: "));
    QCOMPARE(formMain->targetDir(), work.filePath("hasil").toStdString());
    QCOMPARE(ListedNames(), QStringList());
    QCOMPARE(formMain->statBarPanelText(1), QString("0 KB"));
    QCOMPARE(formMain->keadaanProses->text(), QString("Siap digunakan"));

    for (int i = 0; i < 3; ++i) QCOMPARE(ReadFile(work.filePath("hasil/" + names[i])), contents[i]);
    QCOMPARE(QDir(work.filePath("hasil")).entryList(QDir::Files | QDir::Hidden).size(), 3);
  }

 private:
  std::unique_ptr<QTemporaryDir> work_;
};

}  // namespace vkz::test

VKZ_WINDOW_TEST_MAIN(vkz::test::EndToEndTest)

#include "end_to_end_test.moc"
