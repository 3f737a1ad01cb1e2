// Files dropped on listPack: the local files of a uri-list join it by the
// add command's rules, in the dropped order, with each path's bytes kept; a
// drop without one is refused. And rows dragged from the folder list carry their
// files.
#include <fcntl.h>
#include <unistd.h>
#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "archive/run_interfaces.h"
#include "support/qt/dialog_script.h"
#include "support/qt/file_bytes.h"
#include "support/qt/window_driver.h"
#include "support/qt/window_test_main.h"
#include "ui/browser/t_shell_list_view.h"
#include "ui/support/vorkel_application.h"
#include "ui/widgets/file_drag_source.h"
#include "ui/widgets/list_pack_drop.h"
#include "ui/widgets/list_pack_view.h"
#include "ui/windows/main_window.h"
#include "ui/windows/windows.h"

namespace vkz::test {

using namespace vkz::ui;

namespace {

// A name that is not UTF-8: Latin-1 "é".
const QByteArray kLatinName("caf\xe9.txt");

QByteArray Uri(const QByteArray& path) { return "file://" + path.toPercentEncoding("/"); }

// Drags the data over the list and drops it; whether the list took the drag.
bool DropOnList(const QByteArray& uriList, Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction,
                const QString& type = QStringLiteral("text/uri-list")) {
  QMimeData data;
  data.setData(type, uriList);
  QWidget* target = formMain->listPack->viewport();
  const QPoint at = target->rect().center();
  QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &enter);
  QDropEvent drop(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &drop);
  // What the drag is told decides the cursor and what the source does.
  if (enter.isAccepted() != drop.isAccepted()) return false;
  return enter.isAccepted() && drop.dropAction() == Qt::CopyAction;
}

}  // namespace

class ListPackDropTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(QDir().mkpath(QDir::homePath() + "/Desktop"));
    WriteFile(QDir::homePath() + "/Desktop/seret1.txt", 5);
    WriteFile(QDir::homePath() + "/Desktop/seret2.txt", 6);
    CreateWindows();
    ShowMainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(formMain));
    QVERIFY(folder_.isValid());
    WriteFile(folder_.filePath("a.txt"), 1);
    WriteFile(folder_.filePath("b.bin"), 3000);
    WriteFile(folder_.filePath("dua kata 100%.txt"), 2049);
    QVERIFY(QDir(folder_.path()).mkdir("sub"));
    QVERIFY(QDir(folder_.path()).mkdir("lain"));
    WriteFile(folder_.filePath("lain/a.txt"), 10);
    const int fd = ::open((QFile::encodeName(folder_.path()) + "/" + kLatinName).constData(), O_CREAT | O_WRONLY, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "abc", 3), 3);
    ::close(fd);
  }
  void cleanupTestCase() { DestroyWindows(); }
  void cleanup() {
    ClearList();
    formMain->updateTotalSize();
  }

  void droppedFilesJoinByTheAddCommandsRules() {
    const QByteArray dir = QFile::encodeName(folder_.path());
    const QByteArray list = "# from a file manager\r\n" + Uri(dir + "/b.bin") + "\r\n" + Uri(dir + "/sub") + "\r\n" +
                            Uri(dir + "/a.txt") + "\r\n" + Uri(dir + "/lain/a.txt") + "\r\n" +
                            Uri(dir + "/" + kLatinName) + "\r\n" + "file://localhost" +
                            (dir + "/dua kata 100%.txt").toPercentEncoding("/") + "\r\n" + Uri(dir + "/hilang.txt") +
                            "\r\n" + "file:///" + Uri(dir + "/a.txt").mid(7) + "\r\n";
    QVERIFY(DropOnList(list));
    // The folder, the second a.txt, the missing file and the network path are
    // skipped; the rest keep the dropped order.
    QCOMPARE(ListedNames(), QStringList({"b.bin", "a.txt", QFile::decodeName(kLatinName), "dua kata 100%.txt"}));
    QCOMPARE(ListedText(0, 1), QString("3 KB"));
    QCOMPARE(formMain->statBarPanelText(1), QString("8 KB"));
    // The name that is not UTF-8 still names its file for the runs.
    const vkz::ListEntry latin = formMain->processingList().Entry(2);
    QCOMPARE(QByteArray::fromStdString(latin.path), dir + "/" + kLatinName);
    QCOMPARE(::access(latin.path.c_str(), R_OK), 0);

    // Dropped again: all listed by name already, the total is rewritten.
    formMain->setStatBarPanelText(1, "?");
    QVERIFY(DropOnList(list));
    QCOMPARE(ListedCount(), 4);
    QCOMPARE(formMain->statBarPanelText(1), QString("8 KB"));
  }

  void otherDropsAreRefused_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("actions");
    const QByteArray file = Uri(QFile::encodeName(QDir::tempPath()) + "/x");
    const int copyMove = int(Qt::CopyAction | Qt::MoveAction);
    // clang-format off
    QTest::newRow("plain text") << file << "text/plain" << copyMove;
    QTest::newRow("the manual's text") << QByteArray("Memo1") << "application/x-vkz-control" << copyMove;
    QTest::newRow("a web address") << QByteArray("https://example.org/a.txt\r\n") << "text/uri-list" << copyMove;
    QTest::newRow("a file on another host") << QByteArray("file://server/a.txt\r\n") << "text/uri-list" << copyMove;
    QTest::newRow("nothing named") << QByteArray("# only a comment\r\n") << "text/uri-list" << copyMove;
    QTest::newRow("only a move offered") << file << "text/uri-list" << int(Qt::MoveAction);
    // clang-format on
  }
  void otherDropsAreRefused() {
    QFETCH(QByteArray, data);
    QFETCH(QString, type);
    QFETCH(int, actions);
    QVERIFY(!DropOnList(data, Qt::DropActions(actions), type));
    QCOMPARE(ListedCount(), 0);
  }

  // The local files of a mixed list join; the rest are counted in one
  // warning, shown once the drop is over. A list of local files only is
  // taken without a word.
  void localFilesAmongOtherEntries_data() {
    QTest::addColumn<QByteArray>("others");
    QTest::addColumn<int>("skipped");
    QTest::newRow("none") << QByteArray() << 0;
    QTest::newRow("a web address") << QByteArray("https://example.org/a.txt\r\n") << 1;
    QTest::newRow("a web address and a file on another host")
        << QByteArray("https://example.org/a.txt\r\nfile://server/b.txt\r\n") << 2;
  }
  void localFilesAmongOtherEntries() {
    QFETCH(QByteArray, others);
    QFETCH(int, skipped);
    const QByteArray dir = QFile::encodeName(folder_.path());
    DialogScript script;
    if (skipped > 0) script.press(QMessageBox::Ok);
    QVERIFY(DropOnList(others + Uri(dir + "/b.bin") + "\r\n" + Uri(dir + "/sub") + "\r\n"));
    QCOMPARE(ListedNames(), QStringList({"b.bin"}));
    QCOMPARE(script.dialogs, 0);
    QCoreApplication::processEvents();
    QCOMPARE(script.dialogs, skipped > 0 ? 1 : 0);
    QCOMPARE(script.unexpected, 0);
    if (skipped == 0) return;
    QCOMPARE(script.boxes.at(0).icon, QMessageBox::Warning);
    QCOMPARE(script.boxes.at(0).title, QStringLiteral("Warning"));
    QCOMPARE(script.boxes.at(0).text, QString::fromStdString(NotLocalFilesText(skipped)).replace("\r\n", "\n"));
    QVERIFY(script.boxes.at(0).text.startsWith(QStringLiteral("Ada %1 item").arg(skipped)));
  }

  // A press on a row drags that row whether or not it was selected before.
  // The drag loop takes the release, so the list never sees it; the next
  // click on another row still selects that row.
  void dragFromAnyRowAndClickAfterTheDrop_data() {
    QTest::addColumn<bool>("selectedBefore");
    QTest::newRow("selected before") << true;
    QTest::newRow("not selected before") << false;
  }
  void dragFromAnyRowAndClickAfterTheDrop() {
    QFETCH(bool, selectedBefore);
    vkz::browser::TShellListView* list = formMain->ShellListView1;
    list->reread();
    list->clearSelection();
    if (selectedBefore) SelectRows(list, {"seret1.txt"});
    QList<QUrl> dragged;
    list->findChild<FileDragSource*>()->SetDragRunner([&](QDrag& drag) {
      dragged = drag.mimeData()->urls();
      return Qt::CopyAction;
    });
    const QPoint from = list->visualRect(list->model()->index(RowOf(list, "seret1.txt"), 0)).center();
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(list->viewport(), from + QPoint(0, QApplication::startDragDistance() + 1));
    QTest::mouseMove(list->viewport(), from + QPoint(0, 3 * QApplication::startDragDistance()));
    QCOMPARE(dragged, QList<QUrl>({QUrl::fromLocalFile(QDir::homePath() + "/Desktop/seret1.txt")}));

    ClickRow(list, RowOf(list, "seret2.txt"));
    QCOMPARE(list->selectedRows(), std::vector<int>({RowOf(list, "seret2.txt")}));
  }

  // Two selected rows of the folder list, dragged from the second: both
  // files, in the list's order, and both rows still selected. A press on a
  // selected row without a drag still reaches the list.
  void folderListRowsDragTheirFiles() {
    vkz::browser::TShellListView* list = formMain->ShellListView1;
    list->reread();
    SelectRows(list, {"seret2.txt", "seret1.txt"});
    QList<QUrl> dragged;
    auto* source = list->findChild<FileDragSource*>();
    QVERIFY(source);
    source->SetDragRunner([&](QDrag& drag) {
      dragged = drag.mimeData()->urls();
      return Qt::CopyAction;
    });
    const QPoint from = list->visualRect(list->model()->index(RowOf(list, "seret2.txt"), 0)).center();
    // A hand's move comes as several events.
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(list->viewport(), from + QPoint(0, 1));
    QTest::mouseMove(list->viewport(), from + QPoint(0, 3 * QApplication::startDragDistance()));
    // The drag loop takes the release: the list never sees it.
    const QString desktop = QDir::homePath() + "/Desktop/";
    QCOMPARE(dragged,
             QList<QUrl>({QUrl::fromLocalFile(desktop + "seret1.txt"), QUrl::fromLocalFile(desktop + "seret2.txt")}));
    QCOMPARE(list->selectedCount(), 2);

    // A click on the selected row that is not the current one, no drag: the
    // list gets it, and that row alone stays selected.
    dragged.clear();
    SelectRows(list, {"seret2.txt", "seret1.txt"});
    QCOMPARE(list->currentIndex().row(), RowOf(list, "seret1.txt"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, from);
    QVERIFY(dragged.isEmpty());
    QCOMPARE(list->currentIndex().row(), RowOf(list, "seret2.txt"));
    QCOMPARE(list->selectedRows(), std::vector<int>({RowOf(list, "seret2.txt")}));
  }

 private:
  QTemporaryDir folder_;
};

}  // namespace vkz::test

VKZ_WINDOW_TEST_MAIN(vkz::test::ListPackDropTest)

#include "list_pack_drop_test.moc"
