// The processing list filled from the folder browser, in the whole program:
// names that are not UTF-8 reach the archive and come back as their bytes,
// a large selection keeps its rules and order, the list's name look-up stays
// in step with every way rows come and go, and an opener that fails reaches
// the error box.
#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

#include "platform/shell/file_names.h"
#include "platform/shell/shell_folder.h"
#include "support/qt/file_bytes.h"
#include "support/qt/stub_opener.h"
#include "support/qt/window_driver.h"
#include "support/qt/window_test_main.h"
#include "ui/browser/t_shell_list_view.h"
#include "ui/browser/t_shell_tree_view.h"
#include "ui/support/vorkel_application.h"
#include "ui/widgets/list_pack_view.h"
#include "ui/windows/main_window.h"
#include "ui/windows/target_directory.h"
#include "ui/windows/windows.h"

namespace vkz::test {

using namespace vkz::ui;

namespace {

void ShowFolder(const QString& path) { formMain->ShellListView1->showFolder(vkz::shell::IdListFromPath(path)); }

}  // namespace

class ProcessingListTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY(StartProgramWindows()); }
  void cleanupTestCase() { DestroyWindows(); }

  void cleanup() { QVERIFY(ResetProgramWindows()); }

  // Two names that differ only in a byte outside UTF-8 look alike on screen;
  // both are listed, packed under their bytes, and unpacked into a folder
  // whose name is not UTF-8 either.
  void namesThatAreNotUtf8ArePackedAndUnpackedAsTheirBytes() {
    QTemporaryDir work(QDir::homePath() + "/Desktop/mentah-XXXXXX");
    const QByteArray folder = QFile::encodeName(work.path());
    WriteFile(folder + "/caf\xe9.txt", "abc");
    WriteFile(folder + "/caf\xe8.txt", QByteArray(2000, 'z'));
    QVERIFY(::mkdir(QByteArray(folder + "/keluar\xff").constData(), 0755) == 0);
    const QString e9 = vkz::shell::DecodeFileName("caf\xe9.txt");
    const QString e8 = vkz::shell::DecodeFileName("caf\xe8.txt");
    vkz::browser::TShellListView* list = formMain->ShellListView1;
    ShowFolder(work.path());
    SelectRows(list, {e9, e8});
    DialogScript noError;
    PressInMainWindow(Qt::Key_Insert);
    QCOMPARE(noError.boxes.size(), size_t{0});
    const QString shown = QStringLiteral("caf\uFFFD.txt");
    QCOMPARE(ListedNames(), QStringList({shown, shown}));
    QCOMPARE(formMain->statBarPanelText(1), QString("3 KB"));  // 1 + 2
    std::vector<std::string> paths;
    for (int i = 0; i < formMain->processingList().Count(); ++i)
      paths.push_back(formMain->processingList().Entry(i).path);
    std::sort(paths.begin(), paths.end());
    QCOMPARE(paths, (std::vector<std::string>{(folder + "/caf\xe8.txt").toStdString(),
                                              (folder + "/caf\xe9.txt").toStdString()}));

    DialogScript packed;
    packed.saveAs(work.filePath("arsip")).press(QMessageBox::Ok);
    PressInMainWindow(Qt::Key_M, Qt::ControlModifier);
    QCOMPARE(packed.unexpected, 0);
    QVERIFY2(packed.boxes.at(0).text.startsWith("Pemampatan Berhasil!!!"), qPrintable(packed.boxes.at(0).text));
    QCOMPARE(ListedNames(), QStringList());

    list->reread();
    SelectRows(list, {"arsip.vkz"});
    PressInMainWindow(Qt::Key_Insert);
    PressInMainWindow(Qt::Key_N, Qt::ControlModifier);
    QVERIFY(targetDirectory->isVisible());
    const QString out = vkz::shell::DecodeFileName(folder + "/keluar\xff");
    targetDirectory->targetTreeView->showFolder(vkz::shell::IdListFromPath(out));
    targetDirectory->targetTreeViewClick();
    QVERIFY(targetDirectory->okeButt->isEnabled());
    DialogScript unpacked;
    unpacked.press(QMessageBox::Ok);
    QTest::mouseClick(targetDirectory->okeButt, Qt::LeftButton);
    QCOMPARE(unpacked.unexpected, 0);
    QVERIFY2(unpacked.boxes.at(0).text.startsWith("Penirmampatan Berhasil!!!"), qPrintable(unpacked.boxes.at(0).text));
    QCOMPARE(formMain->targetDir(), (folder + "/keluar\xff").toStdString());
    QCOMPARE(ReadFile(folder + "/keluar\xff/caf\xe9.txt"), QByteArray("abc"));
    QCOMPARE(ReadFile(folder + "/keluar\xff/caf\xe8.txt"), QByteArray(2000, 'z'));
    vkz::test::RemoveTree(work.path());
  }

  // Everything selected in a folder of many files: files in row order, folders and names
  // already listed skipped, nothing left selected.
  void selectAllAddsEveryNewFileInRowOrder() {
    QTemporaryDir work(QDir::homePath() + "/Desktop/banyak-XXXXXX");
    QStringList files;
    for (int i = 0; i < 400; ++i) files.append(QString("f%1.dat").arg(i, 3, 10, QChar('0')));
    for (const QString& name : files) WriteFile(QFile::encodeName(work.filePath(name)), "x");
    for (const char* sub : {"d1", "d2"}) QVERIFY(QDir(work.path()).mkdir(sub));
    AddListEntry("f007.dat", "9 KB", "/elsewhere/f007.dat");
    vkz::browser::TShellListView* list = formMain->ShellListView1;
    ShowFolder(work.path());
    list->selectAll();
    QCOMPARE(list->selectedCount(), 402);
    PressInMainWindow(Qt::Key_Insert);
    QStringList expected{"f007.dat"};
    for (const QString& name : files) {
      if (name != "f007.dat") expected.append(name);
    }
    QCOMPARE(ListedNames(), expected);
    QCOMPARE(ListedText(1, 2), work.filePath("f000.dat"));
    QCOMPARE(formMain->statBarPanelText(1), QString("408 KB"));  // 9 + 399
    QCOMPARE(list->selectedCount(), 0);
  }

  // Rows put in or taken out by any command count for the next add.
  void listedNamesFollowEveryWayRowsComeAndGo() {
    QTemporaryDir work(QDir::homePath() + "/Desktop/nama-XXXXXX");
    WriteFile(QFile::encodeName(work.filePath("a.txt")), "x");
    vkz::browser::TShellListView* list = formMain->ShellListView1;
    ShowFolder(work.path());
    AddListEntry("a.txt", "1 KB", "/elsewhere/a.txt");  // not through the add command
    SelectRows(list, {"a.txt"});
    PressInMainWindow(Qt::Key_Insert);
    QCOMPARE(ListedNames(), QStringList({"a.txt"}));
    QCOMPARE(ListedText(0, 2), QString("/elsewhere/a.txt"));

    formMain->listPack->setFocus();
    SelectListedRow(0);
    PressInMainWindow(Qt::Key_Delete);
    QCOMPARE(ListedNames(), QStringList());
    SelectRows(list, {"a.txt"});
    PressInMainWindow(Qt::Key_Insert);
    QCOMPARE(ListedText(0, 2), work.filePath("a.txt"));

    // The extract command's prune takes it out again.
    AddListEntry("b.vkz", "1 KB", "/elsewhere/b.vkz");
    DialogScript question;
    question.press(QMessageBox::Yes);
    PressInMainWindow(Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(ListedNames(), QStringList({"b.vkz"}));
    targetDirectory->close();
    SelectRows(list, {"a.txt"});
    PressInMainWindow(Qt::Key_Insert);
    QCOMPARE(ListedNames(), QStringList({"b.vkz", "a.txt"}));
  }

  // The prune keeps the order and the selection of what it keeps.
  void pruneKeepsOrderAndSelection() {
    const QStringList names{"a.vkz", "b.txt", "c.VKZ", "d.doc", "e.vkz"};
    for (const QString& name : names) AddListEntry(name, "1 KB", "/elsewhere/" + name);
    for (const int row : {0, 1, 4}) SelectListedRow(row);
    DialogScript question;
    question.press(QMessageBox::Yes);
    PressInMainWindow(Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(ListedNames(), QStringList({"a.vkz", "c.VKZ", "e.vkz"}));
    QList<bool> selected;
    for (int row = 0; row < 3; ++row) selected.append(ListedRowSelected(row));
    QCOMPARE(selected, QList<bool>({true, false, true}));
    QCOMPARE(formMain->statBarPanelText(1), QString("3 KB"));
  }

  void openerThatFailsIsReportedInTheErrorBox() {
    QTemporaryDir work(QDir::homePath() + "/Desktop/buka-XXXXXX");
    WriteFile(QFile::encodeName(work.filePath("data.bin")), QByteArray(3, '\0'));
    const vkz::test::StubOpener opener(3);
    vkz::browser::TShellListView* list = formMain->ShellListView1;
    ShowFolder(work.path());
    DialogScript box;
    box.press(QMessageBox::Ok);
    DoubleClickRow(list, RowOf(list, "data.bin"));
    QTRY_COMPARE(box.boxes.size(), size_t{1});
    QCOMPARE(box.boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(box.boxes[0].text,
             "Cannot open \"" + work.filePath("data.bin") + "\". No application is registered for files of this type.");
    QCOMPARE(opener.calls().size(), 1);
  }
};

}  // namespace vkz::test

VKZ_WINDOW_TEST_MAIN(vkz::test::ProcessingListTest)

#include "processing_list_test.moc"
