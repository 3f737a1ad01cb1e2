// The folder list under a user's hands: sizes shown whole at the columns'
// first widths, End after a folder is entered or left, and a shown folder
// removed from outside.
#include "platform/shell/shell_folder.h"
#include "support/qt/browser_test_main.h"
#include "support/qt/folder_fixture.h"
#include "ui/browser/t_shell_combo_box.h"
#include "ui/browser/t_shell_list_view.h"
#include "ui/browser/t_shell_tree_view.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QtTest>

namespace vkz::test {
using namespace vkz::browser;

namespace {

// Takes no room on the disk.
void MakeSparseFile(const FolderFixture& fixture, const QString& name, qint64 size) {
  QFile file(fixture.pathOf(name));
  QVERIFY(file.open(QIODevice::WriteOnly));
  QVERIFY(file.resize(size));
}

QString SelectedName(TShellListView& list) {
  const ShellListRow* row = list.firstSelectedRow();
  return row ? row->caption : QString();
}

}  // namespace

class ListKeysAndWidthsTest : public QObject {
  Q_OBJECT

 private slots:
  // 6 and 7 digits, up to the largest total a run takes.
  void sizeColumnShowsSizesWholeAtItsFirstWidth() {
    FolderFixture fixture;
    MakeSparseFile(fixture, "a", 999'999 * 1024);
    MakeSparseFile(fixture, "b", 1'000'000'000);
    MakeSparseFile(fixture, "c", qint64(1) << 30);
    TShellListView list;
    list.resize(700, 300);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.showFolder(fixture.id());
    QCOMPARE(list.subItemText(2, 0), QLocale().toString(1'048'576) + " KB");
    // What each row's cell asks for, margins included, is what the delegate
    // draws without eliding.
    const int needed = static_cast<const QAbstractItemView&>(list).sizeHintForColumn(1);
    QVERIFY(needed > 0);
    QVERIFY2(list.columnWidth(1) >= needed, qPrintable(QStringLiteral("%1 < %2").arg(list.columnWidth(1)).arg(needed)));
  }

  void endSelectsTheLastRowAfterAFolderIsEnteredOrLeft() {
    FolderFixture fixture;
    for (const char* name : {"dalam/x1", "dalam/x2", "dalam/x3", "y1", "y2"}) {
      fixture.makeFolder("dalam");
      QFile file(fixture.pathOf(name));
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
    TShellListView list;
    list.showFolder(fixture.id());
    list.selectionModel()->setCurrentIndex(list.model()->index(0, 0),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QTest::keyClick(&list, Qt::Key_Return);
    QCOMPARE(list.rootFolder()->parsingPath(), fixture.pathOf("dalam"));
    QTest::keyClick(&list, Qt::Key_End);
    QCOMPARE(SelectedName(list), QStringLiteral("x3"));
    QTest::keyClick(&list, Qt::Key_Backspace);
    QCOMPARE(list.rootFolder()->parsingPath(), fixture.path());
    QTest::keyClick(&list, Qt::Key_End);
    QCOMPARE(SelectedName(list), QStringLiteral("y2"));
  }

  // The views linked as the main window links them, the list watching: a
  // shown folder removed from outside, listed again and left, leaves the
  // list and the combo on its parent.
  void removedFolderRereadAndLeft() {
    const QString desktop = QDir::homePath() + "/Desktop";
    QVERIFY(QDir(desktop).mkpath("hilang/isi"));
    TShellComboBox combo;
    TShellTreeView tree;
    TShellListView list;
    combo.setShellTreeView(&tree);
    combo.setShellListView(&list);
    tree.setShellListView(&list);
    list.setAutoRefresh(true);
    list.showFolder(shell::IdListFromPath(desktop + "/hilang"));
    QVERIFY(QDir(desktop + "/hilang").removeRecursively());
    QTest::keyClick(&list, Qt::Key_F5);
    QTest::keyClick(&list, Qt::Key_Backspace);
    QCOMPARE(list.rootFolder()->parsingPath(), desktop);
    QCOMPARE(combo.selectedShellItem()->parsingPath(), desktop);
  }
};

}  // namespace vkz::test

VKZ_BROWSER_TEST_MAIN(vkz::test::ListKeysAndWidthsTest)
#include "list_keys_and_widths_test.moc"
