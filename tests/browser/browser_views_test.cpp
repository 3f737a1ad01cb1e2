// The three views on a temporary folder tree: order, sizes, navigation, the
// views keeping in step, the combo's entries, type-ahead, renaming, deleting.
#include "core/errors.h"
#include "platform/shell/file_names.h"
#include "platform/shell/item_menu.h"
#include "platform/shell/known_places.h"
#include "platform/shell/mounted_drives.h"
#include "platform/shell/name_order.h"
#include "platform/shell/shell_folder.h"
#include "support/error_of.h"
#include "support/qt/browser_test_main.h"
#include "support/qt/folder_fixture.h"
#include "support/qt/menu_driver.h"
#include "support/qt/stub_opener.h"
#include "support/qt/test_home.h"
#include "ui/browser/browser_setup.h"
#include "ui/browser/properties_dialog.h"
#include "ui/browser/t_shell_combo_box.h"
#include "ui/browser/t_shell_list_view.h"
#include "ui/browser/t_shell_tree_view.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <algorithm>

namespace vkz::test {
using namespace vkz::browser;

namespace {

// The main window's three views, linked as it links them.
struct Views {
  // Links the views the way the main window does: the combo to the tree and the list, and the tree
  // to the list. Members are destroyed in reverse order, list first, and destroyedViewsAreUnlinked
  // relies on the views dropping links to partners that are gone.
  Views() {
    combo.setShellTreeView(&tree);
    combo.setShellListView(&list);
    tree.setShellListView(&list);
  }
  TShellComboBox combo;
  TShellTreeView tree;
  TShellListView list;
};

// Row order is the list's display order, so comparing this with a fixed list checks the sort
// order.
QStringList RowNames(const TShellListView& list) {
  QStringList names;
  for (int row = 0; row < list.itemCount(); ++row) names.append(list.item(row)->inFolderName());
  return names;
}

// Gives -1 when the name is not listed, because indexOf finds nothing; the qsizetype result is
// narrowed to int.
int RowOf(const TShellListView& list, const QString& name) { return int(RowNames(list).indexOf(name)); }

// Reads column-0 text of direct children only, in the order the tree holds them.
QStringList ChildNames(const QTreeWidgetItem* node) {
  QStringList names;
  for (int i = 0; i < node->childCount(); ++i) names.append(node->child(i)->text(0));
  return names;
}

QString ShownPath(const TShellListView& list) { return list.rootFolder()->parsingPath(); }

// Clearing first leaves exactly the given rows selected; Rows selects every column of each row.
// The order given does not affect the later reading order, which follows rows.
void SelectRows(TShellListView& list, std::initializer_list<int> rows) {
  list.clearSelection();
  for (int row : rows) {
    list.selectionModel()->select(list.model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
}

// Folders and files whose names test the order.
void MakeMixedFolder(const test::FolderFixture& fixture) {
  // Digits test number-aware order (9 before 10), the letter cases test case-blind order, and the
  // dot names must stay hidden. Each file holds 1 byte.
  for (const char* folder : {"b_dir", "A_dir", "10_dir", "9_dir", ".hdir"}) fixture.makeFolder(folder);
  for (const char* file : {"a.txt", "file10", "file9", "Z.txt", ".hfile"}) fixture.makeFile(file, 1);
}

// Folders come first, then files, each in name order: 9 before 10, case ignored (a.txt before
// Z.txt), and no dot names.
const QStringList kMixedOrder = {"9_dir", "10_dir", "A_dir", "b_dir", "a.txt", "file9", "file10", "Z.txt"};

// F2, a new name typed over the old one, and Enter, all as key presses.
void RenameWithKeys(QAbstractItemView& view, const QString& newName) {
  QTest::keyClick(&view, Qt::Key_F2);
  auto* editor = view.findChild<QLineEdit*>();
  QVERIFY(editor);
  // Selecting all makes the typed keys replace the old name instead of being inserted into it.
  editor->selectAll();
  QTest::keyClicks(editor, newName);
  QTest::keyClick(editor, Qt::Key_Return);
}

}  // namespace

// Each slot builds its own FolderFixture, so tests share no files except those they create under
// the home Desktop.
class BrowserViewsTest : public QObject {
  Q_OBJECT

 private slots:
  void listShowsFoldersFirstInNameOrderAndNoHiddenItems() {
    test::FolderFixture fixture;
    MakeMixedFolder(fixture);
    Views views;
    views.list.showFolder(fixture.id());
    QCOMPARE(RowNames(views.list), kMixedOrder);
    // After showFolder the tree's selected node is the shown folder; expanding it shows only the
    // folders, in the same order, without .hdir.
    views.tree.expandNode(views.tree.selectedNode());
    QCOMPARE(ChildNames(views.tree.selectedNode()), QStringList({"9_dir", "10_dir", "A_dir", "b_dir"}));
  }

  void sizeColumnGivesKilobytesForFilesAndNothingForFolders() {
    test::FolderFixture fixture;
    fixture.makeFolder("dir");
    // Sizes are in bytes. The expected map shows rounding up to whole kilobytes: 0 to "0 KB", 1
    // and 1024 to "1 KB", 1025 to "2 KB". A folder gets an empty text.
    const QList<QPair<QString, qint64>> files = {{"empty", 0}, {"one", 1}, {"kilo", 1024}, {"more", 1025}};
    for (const auto& [name, size] : files) fixture.makeFile(name, size);
    Views views;
    views.list.showFolder(fixture.id());
    QCOMPARE(views.list.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Size"));
    const QMap<QString, QString> expected = {
        {"dir", ""}, {"empty", "0 KB"}, {"one", "1 KB"}, {"kilo", "1 KB"}, {"more", "2 KB"}};
    // Rows are selected one at a time because firstSelectedRow is the way to reach a row's
    // details. subItems[0] is the column headed "Size", and the "?" default makes an unexpected
    // caption fail.
    for (int row = 0; row < views.list.itemCount(); ++row) {
      SelectRows(views.list, {row});
      const ShellListRow* selected = views.list.firstSelectedRow();
      QVERIFY(selected);
      QCOMPARE(selected->subItems.value(0), expected.value(selected->caption, "?"));
    }
  }

  void selectedRowsAreTakenInOrderAndDeselected() {
    test::FolderFixture fixture;
    MakeMixedFolder(fixture);
    Views views;
    views.list.showFolder(fixture.id());
    QCOMPARE(views.list.selectedCount(), 0);
    QVERIFY(!views.list.firstSelectedRow());
    QVERIFY(!views.list.selectedShellItem());
    // In kMixedOrder, rows 6, 1 and 4 are file10, 10_dir and a.txt. Both selectedShellItem and the
    // loop below follow row order, not the order of selection, so 10_dir comes first.
    SelectRows(views.list, {6, 1, 4});
    QCOMPARE(views.list.selectedCount(), 3);
    QCOMPARE(views.list.selectedShellItem()->inFolderName(), QStringLiteral("10_dir"));
    QStringList taken;
    // The loop ends only because deselect lowers selectedCount each time.
    while (views.list.selectedCount() > 0) {
      const ShellListRow* row = views.list.firstSelectedRow();
      taken.append(row->caption);
      views.list.deselect(*row);
    }
    QCOMPARE(taken, QStringList({"10_dir", "a.txt", "file10"}));
  }

  void goUpClimbsToTheDesktopAndStopsThere() {
    test::FolderFixture fixture;
    fixture.makeFolder("sub");
    QDir().mkpath(QDir::homePath() + QStringLiteral("/Desktop/on-desktop"));
    Views views;

    // A fresh Views starts at the Desktop, whose absolute id is empty, and goUp leaves it there.
    views.list.goUp();  // at the Desktop: nothing to drop
    QVERIFY(views.list.rootFolder()->absoluteId().empty());
    QCOMPARE(views.tree.selectedNode(), views.tree.topNode());

    views.list.showFolder(fixture.idOf("sub"));
    SelectRows(views.list, {0});
    // From "sub" the up button shows the fixture folder and drops the row selected in sub.
    views.list.upButtSpClick();
    QCOMPARE(ShownPath(views.list), fixture.path());
    QCOMPARE(views.list.selectedCount(), 0);

    // The climb from "/" goes to "Computer" and then to the Desktop; all three views follow each
    // step.
    views.list.showFolder(shell::IdListFromPath(QStringLiteral("/")));
    views.list.goUp();
    QCOMPARE(ShownPath(views.list), QStringLiteral("Computer"));
    QCOMPARE(views.tree.selectedShellItem()->parsingPath(), QStringLiteral("Computer"));
    QCOMPARE(views.combo.selectedShellItem()->parsingPath(), QStringLiteral("Computer"));
    views.list.goUp();
    QVERIFY(views.list.rootFolder()->absoluteId().empty());

    // A folder on the Desktop has a one-element id, so a single goUp reaches the Desktop, not the
    // home folder.
    views.list.showFolder(shell::IdListFromPath(QDir::homePath() + QStringLiteral("/Desktop/on-desktop")));
    QCOMPARE(views.list.rootFolder()->absoluteId().size(), size_t(1));
    views.list.goUp();
    QVERIFY(views.list.rootFolder()->absoluteId().empty());
  }

  void rereadKeepsOnlyTheFirstSelectedPosition() {
    test::FolderFixture fixture;
    // Files f1 to f8 fill rows 0 to 7 in name order.
    for (int i = 1; i <= 8; ++i) fixture.makeFile(QStringLiteral("f%1").arg(i));
    Views views;
    views.list.showFolder(fixture.id());

    // With rows 5 and 3 selected and f9 added, reread keeps one selection at position 3, the lower
    // of the two, and the count becomes 9.
    SelectRows(views.list, {5, 3});
    fixture.makeFile("f9");
    views.list.reread();
    QCOMPARE(views.list.itemCount(), 9);
    QCOMPARE(views.list.selectedCount(), 1);
    QCOMPARE(views.list.firstSelectedRow()->index, 3);

    views.list.clearSelection();
    views.list.refButtClick();
    QCOMPARE(views.list.selectedCount(), 0);

    // Row 7 is selected; removing f4 to f9 leaves 3 rows, so position 7 no longer exists and
    // nothing stays selected.
    SelectRows(views.list, {7});
    for (int i = 4; i <= 9; ++i) QFile::remove(fixture.pathOf(QStringLiteral("f%1").arg(i)));
    views.list.reread();
    QCOMPARE(views.list.itemCount(), 3);
    QCOMPARE(views.list.selectedCount(), 0);
  }

  // Folders removed from outside while the views show them or hold them.
  void aFolderThatHasGoneGivesWayToItsNearestParent() {
    test::FolderFixture fixture;
    fixture.makeFolder("a/b/c");
    fixture.makeFile("a/f", 1);
    Views views;
    // The three paths, of the list, the tree and the combo, must all agree; atA is the path of "a"
    // three times.
    auto shownBy = [&views] {
      return QStringList({ShownPath(views.list), views.tree.selectedShellItem()->parsingPath(),
                          views.combo.selectedShellItem()->parsingPath()});
    };
    auto nodeOf = [&views](const QString& path) { return views.tree.findNode(shell::IdListFromPath(path)); };
    const QStringList atA(3, fixture.pathOf("a"));

    // F5 on a folder removed under the list.
    views.list.showFolder(fixture.idOf("a/b"));
    SelectRows(views.list, {0});
    QVERIFY(QDir(fixture.pathOf("a/b")).removeRecursively());
    // F5 on the removed a/b falls back to "a". The list shows only "f", and a's tree node has lost
    // its child.
    QTest::keyClick(&views.list, Qt::Key_F5);
    QCOMPARE(shownBy(), atA);
    QCOMPARE(RowNames(views.list), QStringList({"f"}));
    QCOMPARE(views.list.selectedCount(), 0);
    QCOMPARE(ChildNames(nodeOf(fixture.pathOf("a"))), QStringList());

    // Backspace where the parent has gone too: to the nearest existing one.
    fixture.makeFolder("a/b/c");
    // c and its parent b both go. Backspace skips the missing b and lands on a, the nearest folder
    // that still exists.
    views.list.showFolder(fixture.idOf("a/b/c"));
    QVERIFY(QDir(fixture.pathOf("a/b")).removeRecursively());
    QTest::keyClick(&views.list, Qt::Key_Backspace);
    QCOMPARE(shownBy(), atA);
    QCOMPARE(ChildNames(nodeOf(fixture.pathOf("a"))), QStringList());

    // A folder replaced by a file has gone as well.
    fixture.makeFolder("a/b");
    views.list.showFolder(fixture.idOf("a/b"));
    QVERIFY(QDir(fixture.pathOf("a")).rmdir("b"));
    fixture.makeFile("a/b");
    // A file named b now stands where the folder was. The refresh goes to "a", where b is listed
    // as a file in name order before f.
    views.list.refButtClick();
    QCOMPARE(shownBy(), atA);
    QCOMPARE(RowNames(views.list), QStringList({"b", "f"}));
  }

  void aGoneFolderPickedInTheTreeOrTheComboShowsItsParent() {
    const QString desktop = QDir::homePath() + QStringLiteral("/Desktop");
    // These folders exist when Views is built, so the tree's top node and the combo both hold
    // entries for them.
    QVERIFY(QDir().mkpath(desktop + QStringLiteral("/gone-from-tree")));
    QVERIFY(QDir().mkpath(desktop + QStringLiteral("/gone-from-combo")));
    Views views;
    views.list.showFolder(shell::IdListFromPath(QDir::homePath()));
    QVERIFY(QDir(desktop).rmdir(QStringLiteral("gone-from-tree")));
    // The Desktop counts as shown only when all three agree: an empty list id, the tree's top node
    // selected and combo index 0.
    auto atDesktop = [&views] {
      return views.list.rootFolder()->absoluteId().empty() && views.tree.selectedNode() == views.tree.topNode() &&
             views.combo.currentIndex() == 0;
    };

    // A click on the node of a folder that has gone, as a user clicks.
    const QStringList onDesktop = ChildNames(views.tree.topNode());
    const int stale = int(onDesktop.indexOf(QStringLiteral("gone-from-tree")));
    QVERIFY(stale >= 0);
    QTreeWidgetItem* node = views.tree.topNode()->child(stale);
    // Scrolling first gives the node a visible rect to click. QTRY_VERIFY polls because the views
    // may follow the click only once the event loop runs.
    views.tree.scrollToItem(node);
    QTest::mouseClick(views.tree.viewport(), Qt::LeftButton, {}, views.tree.visualItemRect(node).center());
    QTRY_VERIFY(atDesktop());
    QVERIFY(!ChildNames(views.tree.topNode()).contains(QStringLiteral("gone-from-tree")));
    QVERIFY(!RowNames(views.list).contains(QStringLiteral("gone-from-tree")));

    // An entry of the combo, built while its folder was there.
    views.list.showFolder(shell::IdListFromPath(QDir::homePath()));
    int entry = -1;
    // Takes the last matching entry. It must be above 0, since entry 0 is the Desktop.
    for (int i = 0; i < views.combo.entryCount(); ++i) {
      if (views.combo.itemText(i) == QLatin1String("gone-from-combo")) entry = i;
    }
    QVERIFY(entry > 0);
    QVERIFY(QDir(desktop).rmdir(QStringLiteral("gone-from-combo")));
    // Choosing an entry whose folder has gone lands on the Desktop and drops the stale node from
    // the tree.
    views.combo.chooseEntry(entry);
    QVERIFY(atDesktop());
    QVERIFY(!ChildNames(views.tree.topNode()).contains(QStringLiteral("gone-from-combo")));
  }

  void viewsFollowEachOther() {
    test::FolderFixture fixture;
    MakeMixedFolder(fixture);
    Views views;

    // The tree's selection moves: the combo and the list follow.
    QTreeWidgetItem* home = nullptr;
    // The home folder's node is found among the Desktop node's children by the user's name.
    for (int i = 0; i < views.tree.topNode()->childCount(); ++i) {
      if (views.tree.topNode()->child(i)->text(0) == shell::UserName()) home = views.tree.topNode()->child(i);
    }
    QVERIFY(home);
    // Setting the tree's current item is enough: the list and the combo follow at once, with no
    // polling.
    views.tree.setCurrentItem(home);
    QCOMPARE(ShownPath(views.list), QDir::homePath());
    QCOMPARE(views.combo.selectedShellItem()->parsingPath(), QDir::homePath());

    // The list opens a folder: the tree and the combo follow.
    views.list.showFolder(fixture.id());
    // Activating a folder row opens it, all three views move there, and the old selection is
    // cleared.
    views.list.activateRow(RowOf(views.list, "A_dir"));
    QCOMPARE(ShownPath(views.list), fixture.pathOf("A_dir"));
    QCOMPARE(views.tree.selectedShellItem()->parsingPath(), fixture.pathOf("A_dir"));
    QCOMPARE(views.combo.selectedShellItem()->parsingPath(), fixture.pathOf("A_dir"));
    QCOMPARE(views.list.selectedCount(), 0);

    // A combo entry is chosen: the tree and the list follow.
    int computer = -1;
    // Entries are matched by folder path, not by displayed text.
    for (int i = 0; i < views.combo.entryCount(); ++i) {
      if (views.combo.entryFolder(i)->parsingPath() == QLatin1String("Computer")) computer = i;
    }
    views.combo.chooseEntry(computer);
    QCOMPARE(views.tree.selectedShellItem()->parsingPath(), QStringLiteral("Computer"));
    QCOMPARE(ShownPath(views.list), QStringLiteral("Computer"));
    QVERIFY(RowNames(views.list).contains(QStringLiteral("/")));
  }

  void requestsForTheShownFolderAreIgnored() {
    test::FolderFixture fixture;
    MakeMixedFolder(fixture);
    Views views;
    views.list.showFolder(fixture.id());
    SelectRows(views.list, {2});
    // The first item's identity is kept; an unchanged object and an unchanged selection show that
    // the folder was not listed again.
    const auto listed = views.list.item(0);
    views.list.showFolder(fixture.id());  // a re-listing would drop the selection and the items
    QCOMPARE(views.list.selectedCount(), 1);
    QCOMPARE(views.list.item(0), listed);

    const auto firstEntry = views.combo.entryFolder(0);
    views.combo.showFolder(fixture.id());
    QCOMPARE(views.combo.entryFolder(0), firstEntry);

    // The shown folder's parent node is collapsed by hand; a new request for the same folder must
    // not expand it again.
    QTreeWidgetItem* parent = views.tree.selectedNode()->parent();
    parent->setExpanded(false);
    views.tree.showFolder(fixture.id());  // would expand every ancestor again
    QVERIFY(!parent->isExpanded());
  }

  void treeWithoutTheShownFolderHasNoSelection() {
    test::FolderFixture fixture;
    MakeMixedFolder(fixture);
    // The hidden folder gets a file, so showing it has something to list.
    fixture.makeFile(".hdir/inside");
    Views views;
    views.list.showFolder(fixture.idOf(".hdir"));
    QCOMPARE(RowNames(views.list), QStringList({"inside"}));
    // The hidden folder has no tree node, so the tree selects nothing, while the combo still
    // points at the folder.
    QVERIFY(!views.tree.selectedNode());
    QCOMPARE(views.combo.selectedShellItem()->parsingPath(), fixture.pathOf(".hdir"));
  }

  void comboEntriesAreIndentedByDepth() {
    test::FolderFixture fixture;
    fixture.makeFolder("A_dir");
    QDir().mkpath(QDir::homePath() + QStringLiteral("/Desktop/desk_dir"));
    // A file placed beside desk_dir; it must not become an entry, since expected takes only
    // folders.
    fixture.makeFile("../Desktop/desk_file");
    Views views;

    QStringList drives = shell::MountedDrives();
    std::sort(drives.begin(), drives.end(),
              [](const QString& a, const QString& b) { return shell::CompareNames(a, b) < 0; });
    // Expected entries: Desktop at indent 0, Computer at 1, mounted drives at 2 in CompareNames
    // order, the user at 1, then Desktop folders at 1 in the same order.
    QList<QPair<QString, int>> expected = {{"Desktop", 0}, {"Computer", 1}};
    for (const QString& drive : drives) expected.append({drive, 2});
    expected.append({shell::UserName(), 1});
    QStringList onDesktop = QDir(shell::DesktopFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(onDesktop.begin(), onDesktop.end(),
              [](const QString& a, const QString& b) { return shell::CompareNames(a, b) < 0; });
    QVERIFY(onDesktop.contains("desk_dir"));
    for (const QString& folder : onDesktop) expected.append({folder, 1});
    auto entries = [&views] {
      QList<QPair<QString, int>> got;
      for (int i = 0; i < views.combo.entryCount(); ++i) {
        got.append({views.combo.itemText(i), views.combo.entryIndent(i)});
      }
      return got;
    };
    QCOMPARE(entries(), expected);
    QCOMPARE(views.combo.currentIndex(), 0);

    views.list.showFolder(fixture.idOf("A_dir"));
    QList<QPair<QString, int>> around = expected;
    const int user = int(around.indexOf(QPair<QString, int>(shell::UserName(), 1)));
    // Showing A_dir inserts its ancestors after the user's entry: the fixture folder at indent 2
    // and A_dir at 3, which becomes the current entry.
    around.insert(user + 1, {QFileInfo(fixture.path()).fileName(), 2});
    around.insert(user + 2, {"A_dir", 3});
    QCOMPARE(entries(), around);
    QCOMPARE(views.combo.currentIndex(), user + 2);

    views.list.showFolder(shell::IdListFromPath(QStringLiteral("/usr/lib")));
    // If "/" sits at index root, usr appears at root+1 with indent 3 and lib at root+2 with indent
    // 4.
    const int root = int(expected.indexOf(QPair<QString, int>("/", 2)));
    QCOMPARE(views.combo.itemText(root + 1), QStringLiteral("usr"));
    QCOMPARE(views.combo.entryIndent(root + 1), 3);
    QCOMPARE(views.combo.itemText(root + 2), QStringLiteral("lib"));
    QCOMPARE(views.combo.entryIndent(root + 2), 4);
    QCOMPARE(views.combo.currentIndex(), root + 2);

    // The empty id is the Desktop; the inserted path entries go away again.
    views.list.showFolder({});
    QCOMPARE(entries(), expected);
  }

  void typeAheadFindsNamesByTheirStart_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<int>("row");
    // clang-format off
    QTest::newRow("capital letter") << "A" << 0 << true << 2;
    QTest::newRow("small letter, later start") << "a" << 3 << true << 4;
    QTest::newRow("wraps to the first rows") << "A" << 5 << true << 2;
    QTest::newRow("no wrap") << "A" << 5 << false << -1;
    QTest::newRow("longer text") << "FILE1" << 0 << true << 6;
    QTest::newRow("digits and punctuation") << "b_" << 0 << true << 3;
    QTest::newRow("nothing matches") << "Q" << 0 << true << -1;
    // clang-format on
  }
  void typeAheadFindsNamesByTheirStart() {
    QFETCH(QString, typed);
    QFETCH(int, start);
    QFETCH(bool, wrap);
    QFETCH(int, row);
    test::FolderFixture fixture;
    MakeMixedFolder(fixture);
    TShellListView list;
    list.showFolder(fixture.id());
    QCOMPARE(list.findRow(typed, start, wrap), row);
  }

  void typingSelectsTheMatchingRow() {
    test::FolderFixture fixture;
    MakeMixedFolder(fixture);
    TShellListView list;
    list.showFolder(fixture.id());
    // Typed keys search from the top; "fi" reaches file9 (row 5) before file10, and only that row
    // is selected.
    QTest::keyClicks(&list, QStringLiteral("fi"));
    QCOMPARE(list.firstSelectedRow()->caption, QStringLiteral("file9"));
    QCOMPARE(list.selectedCount(), 1);
  }

  void renamingInPlace() {
    test::FolderFixture fixture;
    MakeMixedFolder(fixture);
    Views views;
    views.list.show();
    views.list.showFolder(fixture.id());
    const int row = RowOf(views.list, "a.txt");
    views.list.setCurrentIndex(views.list.model()->index(row, 0));
    views.list.runVerb(row, QStringLiteral("rename"));  // the menu's "rename" edits instead
    auto* editor = views.list.findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->setText(QStringLiteral("renamed.txt"));
    QTest::keyClick(editor, Qt::Key_Return);  // the editor commits from the event loop
    QTRY_VERIFY(QFileInfo::exists(fixture.pathOf("renamed.txt")));
    QVERIFY(!QFileInfo::exists(fixture.pathOf("a.txt")));
    // The row keeps its position after the rename, and both its text and its item's path show the
    // new name.
    QCOMPARE(views.list.model()->index(row, 0).data().toString(), QStringLiteral("renamed.txt"));
    QCOMPARE(views.list.item(row)->parsingPath(), fixture.pathOf("renamed.txt"));

    views.tree.expandNode(views.tree.selectedNode());
    // The tree was expanded above, so the node for A_dir exists to be found.
    ShellTreeNode* node = views.tree.findNode(fixture.idOf("A_dir"));
    QVERIFY(node);
    views.tree.renameNode(node, QStringLiteral("A_renamed"));
    QVERIFY(QFileInfo(fixture.pathOf("A_renamed")).isDir());
    QVERIFY(views.tree.findNode(fixture.idOf("A_renamed")));
  }

  void refusedRenameRaisesItsText() {
    test::FolderFixture fixture;
    MakeMixedFolder(fixture);
    Views views;
    views.list.showFolder(fixture.id());
    const int row = RowOf(views.list, "a.txt");
    // Both an existing name and a name with a slash are refused, with "Rename to <name> failed".
    // Neither file changes, nor does the row.
    QCOMPARE(QString::fromStdString(ErrorOf([&] { views.list.renameRow(row, QStringLiteral("Z.txt")); })),
             QStringLiteral("Rename to Z.txt failed"));
    QCOMPARE(QString::fromStdString(ErrorOf([&] { views.list.renameRow(row, QStringLiteral("x/y")); })),
             QStringLiteral("Rename to x/y failed"));
    QCOMPARE(views.list.item(row)->inFolderName(), QStringLiteral("a.txt"));
    QVERIFY(QFileInfo::exists(fixture.pathOf("a.txt")));
    QVERIFY(QFileInfo::exists(fixture.pathOf("Z.txt")));

    views.tree.expandNode(views.tree.selectedNode());
    QCOMPARE(QString::fromStdString(
                 ErrorOf([&] { views.tree.renameNode(views.tree.findNode(fixture.idOf("A_dir")), "b_dir"); })),
             QStringLiteral("Rename to b_dir failed"));
  }

  void deleteRereadsTheListAndRemovesTheNode() {
    test::FolderFixture fixture;
    MakeMixedFolder(fixture);
    Views views;
    views.list.showFolder(fixture.id());
    // Deleting through the verb lists the folder again, so only file9 is missing from the rows.
    views.list.runVerb(RowOf(views.list, "file9"), QStringLiteral("delete"));
    QStringList remaining = kMixedOrder;
    remaining.removeOne("file9");
    QCOMPARE(RowNames(views.list), remaining);

    views.list.showFolder(fixture.idOf("b_dir"));
    // Showing b_dir made its node the tree's selection; deleting it removes both the node and the
    // folder on disk.
    ShellTreeNode* node = views.tree.selectedNode();
    QCOMPARE(node->text(0), QStringLiteral("b_dir"));
    views.tree.runVerb(node, QStringLiteral("delete"));
    QVERIFY(!views.tree.findNode(fixture.idOf("b_dir")));
    QVERIFY(!QFileInfo::exists(fixture.pathOf("b_dir")));
  }

  // Enter that confirms a name only ends the edit: the folder is not opened,
  // the file not handed to the opener, and the rename goes to the item that
  // was edited, not to a row of some other folder.
  void enterEndsAnEditAndTheRenameGoesToTheEditedItem_data() {
    QTest::addColumn<QString>("edited");
    QTest::addColumn<QString>("newName");
    // clang-format off
    QTest::newRow("folder row") << "AAA folder" << "BBB folder";
    QTest::newRow("file row") << "file.txt" << "renamed.txt";
    // clang-format on
  }
  void enterEndsAnEditAndTheRenameGoesToTheEditedItem() {
    QFETCH(QString, edited);
    QFETCH(QString, newName);
    test::FolderFixture fixture;
    fixture.makeFolder("AAA folder");
    for (const char* inner : {"AAA folder/inner_1.txt", "AAA folder/inner_2.txt"}) fixture.makeFile(inner);
    fixture.makeFile("file.txt", 1);
    // The stub opener records open requests, so the test can count them.
    const test::StubOpener opener;
    Views views;
    views.list.show();
    views.list.showFolder(fixture.id());
    views.list.setCurrentIndex(views.list.model()->index(RowOf(views.list, edited), 0));

    RenameWithKeys(views.list, newName);
    QTRY_VERIFY(QFileInfo::exists(fixture.pathOf(newName)));
    QVERIFY(!QFileInfo::exists(fixture.pathOf(edited)));
    QCOMPARE(ShownPath(views.list), fixture.path());
    // A folder always sorts before the file, so the expected order depends on which row was
    // renamed. The folder's unchanged contents show the rename hit the edited item, not a row
    // inside some other folder.
    QCOMPARE(RowNames(views.list), QStringList({edited.endsWith(".txt") ? "AAA folder" : newName,
                                                edited.endsWith(".txt") ? newName : "file.txt"}));
    QCOMPARE(QDir(fixture.pathOf(edited.endsWith(".txt") ? "AAA folder" : newName)).entryList(QDir::Files),
             QStringList({"inner_1.txt", "inner_2.txt"}));

    // Enter on the row, not editing, does what Enter does: one opening only.
    QTest::keyClick(&views.list, Qt::Key_Return);
    // For the file, Enter gives exactly one call, with the file's encoded path; for the folder,
    // the list opens it and the opener gets no call.
    if (edited.endsWith(".txt")) {
      QTRY_COMPARE(opener.calls().size(), 1);
      QCOMPARE(opener.calls()[0].argument, QFile::encodeName(fixture.pathOf(newName)));
    } else {
      QCOMPARE(ShownPath(views.list), fixture.pathOf(newName));
      QCOMPARE(opener.calls().size(), 0);
    }
  }

  void treeEnterEndsAnEditAndRenamesTheNode() {
    test::FolderFixture fixture;
    fixture.makeFolder("AAA/inner");
    Views views;
    views.tree.show();
    views.list.showFolder(fixture.idOf("AAA"));
    // Showing AAA made its node current in the tree, so F2 edits it. The list follows the rename
    // to BBB.
    RenameWithKeys(views.tree, QStringLiteral("BBB"));
    QTRY_VERIFY(QFileInfo(fixture.pathOf("BBB/inner")).isDir());
    QCOMPARE(views.tree.selectedNode()->text(0), QStringLiteral("BBB"));
    QCOMPARE(ShownPath(views.list), fixture.pathOf("BBB"));
  }

  // The menu runs its own event loop, in which the list is listed again: the
  // chosen verb goes to the item the menu was shown for.
  void menuVerbGoesToTheItemItWasShownFor() {
    test::FolderFixture fixture;
    fixture.makeFile("b.txt");
    TShellListView list;
    list.resize(400, 300);
    list.show();
    list.setAutoRefresh(true);
    list.showFolder(fixture.id());
    // Runs inside the menu's own event loop, started by the right-click below. It adds a.txt,
    // waits for the auto refresh to move b.txt down to row 1, then picks Delete.
    QTimer::singleShot(0, [&] {
      fixture.makeFile("a.txt");
      QTRY_COMPARE(list.itemCount(), 2);  // b.txt is now the second row
      test::ChooseFromOpenMenu(QStringLiteral("Delete"));
    });
    list.setCurrentIndex(list.model()->index(0, 0));
    test::RightClickAt(list, list.visualRect(list.model()->index(0, 0)));
    // The verb went to b.txt, for which the menu opened, not to a.txt, which now sits at row 0.
    QVERIFY(!QFileInfo::exists(fixture.pathOf("b.txt")));
    QVERIFY(QFileInfo::exists(fixture.pathOf("a.txt")));
    QCOMPARE(RowNames(list), QStringList({"a.txt"}));
  }

  void namesThatAreNotUtf8AreListedWithTheirDetails() {
    test::FolderFixture fixture;
    // Both names end in a byte that is not valid UTF-8. They display the same, with U+FFFD, but
    // must stay two distinct items.
    const QString cafe = fixture.makeRawFile("caf\xe9.txt", 3);
    const QString cafe8 = fixture.makeRawFile("caf\xe8.txt", 2000);
    Views views;
    views.list.showFolder(fixture.id());
    QCOMPARE(views.list.itemCount(), 2);
    const QString shown = QStringLiteral("caf") + QChar(0xFFFD) + QStringLiteral(".txt");
    for (int row = 0; row < 2; ++row) {
      SelectRows(views.list, {row});
      const ShellListRow* selected = views.list.firstSelectedRow();
      QCOMPARE(views.list.model()->index(row, 0).data().toString(), shown);
      const bool small = views.list.item(row)->inFolderName() == cafe;
      // Sizes 3 and 2000 bytes round up to "1 KB" and "2 KB"; subItemText must give the same text
      // as the row's details.
      QCOMPARE(selected->subItems.value(0), small ? QStringLiteral("1 KB") : QStringLiteral("2 KB"));
      QCOMPARE(views.list.subItemText(row, 0), selected->subItems.value(0));
      QVERIFY(!selected->subItems.value(1).isEmpty());  // type
      QVERIFY(!selected->subItems.value(2).isEmpty());  // date
      // Encoding the parsing path gives back the exact bytes on disk.
      QCOMPARE(shell::EncodeFileName(views.list.item(row)->parsingPath()),
               QFile::encodeName(fixture.path()) + (small ? "/caf\xe9.txt" : "/caf\xe8.txt"));
    }
    QVERIFY(views.list.item(0)->inFolderName() != views.list.item(1)->inFolderName());
    QCOMPARE(QStringList({views.list.item(0)->inFolderName(), views.list.item(1)->inFolderName()}).contains(cafe8),
             true);
  }

  void renamingToAHiddenNameTakesTheItemAway() {
    test::FolderFixture fixture;
    fixture.makeFolder("dir");
    fixture.makeFile("a.txt");
    fixture.makeFile("b.txt");
    Views views;
    views.list.showFolder(fixture.id());
    // Renaming to a dot name takes the row out of the list, though the file still exists.
    views.list.renameRow(RowOf(views.list, "a.txt"), QStringLiteral(".a.txt"));
    QCOMPARE(RowNames(views.list), QStringList({"dir", "b.txt"}));
    QVERIFY(QFileInfo::exists(fixture.pathOf(".a.txt")));

    views.list.showFolder(fixture.idOf("dir"));
    // A folder renamed to a hidden name loses its node; the tree's selection moves to the parent,
    // and the list, now at the parent, shows only b.txt.
    views.tree.renameNode(views.tree.selectedNode(), QStringLiteral(".dir"));
    QVERIFY(QFileInfo(fixture.pathOf(".dir")).isDir());
    QVERIFY(!views.tree.findNode(fixture.idOf(".dir")));
    QCOMPARE(views.tree.selectedShellItem()->parsingPath(), fixture.path());
    QCOMPARE(RowNames(views.list), QStringList({"b.txt"}));
  }

  void emptyNameIsRefusedBeforeTheShellIsAsked() {
    test::FolderFixture fixture;
    fixture.makeFolder("dir");
    fixture.makeFile("a.txt");
    Views views;
    views.list.showFolder(fixture.id());
    views.tree.expandNode(views.tree.selectedNode());
    QVERIFY(views.tree.findNode(fixture.idOf("dir")));
    // An empty name is refused with its own message, and both rows stay as they were.
    QCOMPARE(QString::fromStdString(ErrorOf([&] { views.list.renameRow(RowOf(views.list, "a.txt"), QString()); })),
             QStringLiteral("The new name cannot be empty"));
    QCOMPARE(QString::fromStdString(
                 ErrorOf([&] { views.tree.renameNode(views.tree.findNode(fixture.idOf("dir")), QString()); })),
             QStringLiteral("The new name cannot be empty"));
    QCOMPARE(RowNames(views.list), QStringList({"dir", "a.txt"}));
  }

  void comboDropDownShowsItsNumberOfEntries() {
    // Twelve extra Desktop folders push the entry count above the limit of 8.
    for (int i = 0; i < 12; ++i) QDir().mkpath(QDir::homePath() + QStringLiteral("/Desktop/entry%1").arg(i));
    Views views;
    views.combo.setMaxVisibleItems(8);
    views.combo.show();
    QVERIFY(views.combo.count() > 8);
    views.combo.showPopup();
    const int rowHeight = views.combo.view()->sizeHintForRow(0);
    QTRY_VERIFY(views.combo.view()->isVisible());
    // Fewer than 9 row heights of viewport means no more than about 8 rows show; on failure the
    // message gives the number of rows seen.
    QVERIFY2(views.combo.view()->viewport()->height() < rowHeight * 9,
             qPrintable(QStringLiteral("%1 rows").arg(double(views.combo.view()->viewport()->height()) / rowHeight)));
    views.combo.hidePopup();
    // These folders sit outside any fixture, so they are removed here.
    for (int i = 0; i < 12; ++i) QDir().rmdir(QDir::homePath() + QStringLiteral("/Desktop/entry%1").arg(i));
  }

  void propertiesShowNamesAndPlacesAsTheyAre() {
    test::FolderFixture fixture;
    fixture.makeFile("<b>bold.txt");
    PropertiesDialog dialog(shell::PropertiesOf(fixture.idOf("<b>bold.txt")), QIcon());
    QStringList markup;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
      // A label containing '<' must use plain text, or "<b>" in the name would be drawn as markup.
      if (label->text().contains('<') && label->textFormat() != Qt::PlainText) markup.append(label->text());
    }
    QCOMPARE(markup, QStringList());
    // The location of "/" is "Computer"; for a file it is the path of the folder holding it.
    QCOMPARE(shell::PropertiesOf(shell::IdListFromPath(QStringLiteral("/"))).location, QStringLiteral("Computer"));
    QCOMPARE(shell::PropertiesOf(fixture.idOf("<b>bold.txt")).location, fixture.path());
  }

  void linkToAFolderOpensLikeAFolder() {
    test::FolderFixture fixture;
    fixture.makeFolder("real");
    fixture.makeFile("real/inside.txt", 1);
    QVERIFY(QFile::link(fixture.pathOf("real"), fixture.pathOf("link")));
    QVERIFY(QFile::link(QStringLiteral("nowhere"), fixture.pathOf("broken")));
    TShellListView list;
    list.showFolder(fixture.id());
    // A link to a folder sorts among the folders, before "real"; the broken link sorts as a file.
    QCOMPARE(RowNames(list), QStringList({"link", "real", "broken"}));
    list.activateRow(0);
    // Opening the link shows the link's own path, not its target's, with the target's contents.
    QCOMPARE(ShownPath(list), fixture.pathOf("link"));
    QCOMPARE(RowNames(list), QStringList({"inside.txt"}));
  }

  void destroyedViewsAreUnlinked() {
    auto views = std::make_unique<Views>();
    {
      TShellTreeView other;
      // Linking the list to another tree takes the list back from the old tree, whose
      // shellListView becomes null.
      views->list.setShellTreeView(&other);
      QCOMPARE(other.shellListView(), &views->list);
      QVERIFY(!views->tree.shellListView());  // the old partner lost its back reference
    }
    // Once the other tree is destroyed, the list's link to it is null, and the combo still follows
    // the list.
    QVERIFY(!views->list.shellTreeView());
    views->list.goUp();  // must not reach the destroyed tree
    views->list.showFolder(shell::IdListFromPath(QDir::homePath()));
    QCOMPARE(views->combo.selectedShellItem()->parsingPath(), QDir::homePath());
  }
};

}  // namespace vkz::test

// The macro supplies main for this test class.
VKZ_BROWSER_TEST_MAIN(vkz::test::BrowserViewsTest)
#include "browser_views_test.moc"
