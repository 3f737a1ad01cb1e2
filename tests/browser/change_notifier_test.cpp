// The folder watcher: a tree with AutoRefresh follows changes made by another
// process, and watchers stop cleanly while changes keep arriving.
#include "platform/shell/shell_folder.h"
#include "support/qt/browser_test_main.h"
#include "support/qt/folder_fixture.h"
#include "support/qt/menu_driver.h"
#include "support/qt/test_home.h"
#include "ui/browser/browser_setup.h"
#include "ui/browser/t_shell_change_notifier.h"
#include "ui/browser/t_shell_tree_view.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <thread>

namespace vkz::test {
using namespace vkz::browser;

namespace {

// Creates and removes files in the folders until told to stop.
class ChangeStorm {
 public:
  explicit ChangeStorm(QStringList folders)
      : thread_([this, folders = std::move(folders)] {
          for (int i = 0; !stop_; ++i) {
            const QString path = folders[i % folders.size()] + QStringLiteral("/storm%1").arg(i % 7);
            QFile file(path);
            if (file.open(QIODevice::WriteOnly)) file.close();
            QFile::remove(path);
          }
        }) {}
  ~ChangeStorm() {
    stop_ = true;
    thread_.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

void Wait(int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// True once every call queued to `context` before it has run.
bool RunQueuedCalls(QObject* context) {
  bool reached = false;
  QMetaObject::invokeMethod(
      context, [&reached] { reached = true; }, Qt::QueuedConnection);
  return QTest::qWaitFor([&reached] { return reached; });
}

// Counts the calls queued to an object as they reach it: a watcher hands
// each change to its view that way.
struct QueuedCalls : QObject {
  explicit QueuedCalls(QObject* target) { target->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MetaCall) ++count;
    return false;
  }
  int count = 0;
};

// A tree like the target-folder dialog's, watching the selected folder.
struct WatchingTree {
  explicit WatchingTree(const shell::ItemIdList& selected) {
    tree.resize(300, 300);
    tree.show();
    tree.setAutoRefresh(true);
    tree.showFolder(selected);
  }
  TShellTreeView tree;
};

shell::ItemIdList IdAt(const TShellTreeView& tree, int x, int y) {
  auto* node = static_cast<ShellTreeNode*>(tree.itemAt(x, y));
  return node ? node->folder()->absoluteId() : shell::ItemIdList{};
}

}  // namespace

class ChangeNotifierTest : public QObject {
  Q_OBJECT

 private slots:
  void treeShowsAFolderMadeByAnotherProcessAndKeepsItsState() {
    test::FolderFixture fixture;
    for (int i = 0; i < 40; ++i) fixture.makeFolder(QStringLiteral("sub%1").arg(i, 2, 10, QLatin1Char('0')));
    fixture.makeFolder("sub05/inner");
    TShellTreeView tree;
    tree.resize(220, 140);
    tree.show();
    tree.setAutoRefresh(true);
    tree.showFolder(fixture.id());
    tree.expandNode(tree.selectedNode());
    tree.expandNode(tree.findNode(fixture.idOf("sub05")));
    tree.scrollToItem(tree.findNode(fixture.idOf("sub20")), QAbstractItemView::PositionAtTop);
    const shell::ItemIdList top = IdAt(tree, 5, 5);
    QCOMPARE(top.back().text, QStringLiteral("sub20"));
    QCOMPARE(tree.watchedDirectory(), fixture.path());

    QCOMPARE(QProcess::execute(QStringLiteral("mkdir"), {fixture.pathOf("sub07a")}), 0);

    QTRY_VERIFY(tree.findNode(fixture.idOf("sub07a")));
    QVERIFY(SameFolder(tree.selectedShellItem()->absoluteId(), fixture.id()));
    QVERIFY(tree.selectedNode()->isExpanded());
    QVERIFY(tree.findNode(fixture.idOf("sub05"))->isExpanded());
    QVERIFY(tree.findNode(fixture.idOf("sub05/inner")));
    QVERIFY(!tree.findNode(fixture.idOf("sub06"))->isExpanded());
    QVERIFY(SameFolder(IdAt(tree, 5, 5), top));
  }

  // Another program changes the folder while its node's menu is open: the
  // watcher rebuilds the node, and the verb goes to the new node of the
  // same folder.
  void menuVerbOnANodeTheWatcherRebuiltGoesToItsFolder_data() {
    QTest::addColumn<QString>("verb");
    // clang-format off
    QTest::newRow("properties") << "Properties";
    QTest::newRow("rename") << "Rename";
    // clang-format on
  }
  void menuVerbOnANodeTheWatcherRebuiltGoesToItsFolder() {
    QFETCH(QString, verb);
    test::FolderFixture fixture;
    fixture.makeFolder("watched");
    WatchingTree watching(fixture.idOf("watched"));
    TShellTreeView& tree = watching.tree;
    QString dialogTitle;
    QTimer::singleShot(0, [&] {
      QCOMPARE(QProcess::execute(QStringLiteral("mkdir"), {fixture.pathOf("watched/made")}), 0);
      QTRY_VERIFY(tree.findNode(fixture.idOf("watched/made")));  // the node was rebuilt under the menu
      QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
          dialogTitle = dialog->windowTitle();
          dialog->accept();
        }
      });
      test::ChooseFromOpenMenu(verb);
    });
    test::RightClickAt(tree, tree.visualItemRect(tree.selectedNode()));
    if (verb == QLatin1String("Properties")) {
      QCOMPARE(dialogTitle, QStringLiteral("watched Properties"));
      return;
    }
    auto* editor = tree.findChild<QLineEdit*>();
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("watched"));
    editor->setText(QStringLiteral("renamed"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(QFileInfo(fixture.pathOf("renamed/made")).isDir());
    QCOMPARE(tree.selectedNode()->text(0), QStringLiteral("renamed"));
  }

  // A change arriving while a node's name is edited waits for the edit: the
  // editor stays, the typing goes on into it, and the node is rebuilt after.
  void editInProgressOutlivesAChange() {
    test::FolderFixture fixture;
    fixture.makeFolder("watched");
    WatchingTree watching(fixture.idOf("watched"));
    TShellTreeView& tree = watching.tree;
    QTest::keyClick(&tree, Qt::Key_F2);
    auto* editor = tree.findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("re"));
    QueuedCalls reports(&tree);
    QCOMPARE(QProcess::execute(QStringLiteral("mkdir"), {fixture.pathOf("watched/made")}), 0);
    QTRY_VERIFY(reports.count > 0);  // the change has been handed over
    QCOMPARE(tree.findChild<QLineEdit*>(), editor);
    QTest::keyClicks(editor, QStringLiteral("named"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(QFileInfo(fixture.pathOf("renamed/made")).isDir());
    QVERIFY(tree.findNode(fixture.idOf("renamed/made")));
    QCOMPARE(tree.selectedNode()->text(0), QStringLiteral("renamed"));
  }

  void folderDeletedAndMadeAgainIsWatchedAgain() {
    test::FolderFixture fixture;
    fixture.makeFolder("watched");
    WatchingTree watching(fixture.idOf("watched"));
    TShellTreeView& tree = watching.tree;
    QVERIFY(QDir(fixture.path()).rmdir(QStringLiteral("watched")));
    Wait(200);  // the folder's going is handled on its own
    QVERIFY(QDir(fixture.path()).mkdir(QStringLiteral("watched")));
    fixture.makeFolder("watched/inside");
    QTRY_VERIFY(tree.findNode(fixture.idOf("watched/inside")));
    QCOMPARE(tree.watchedDirectory(), fixture.pathOf("watched"));
  }

  void watcherFollowsTheSelection() {
    test::FolderFixture fixture;
    TShellTreeView tree;
    tree.setAutoRefresh(true);
    QCOMPARE(tree.watchedDirectory(), shell::PathOf({}));  // the Desktop's folder
    tree.showFolder(fixture.id());
    QCOMPARE(tree.watchedDirectory(), fixture.path());
    tree.showFolder({shell::IdElement{shell::IdKind::Computer, true, {}}});
    QCOMPARE(tree.watchedDirectory(), QString());  // a virtual folder is not watched
    tree.setAutoRefresh(false);
    tree.showFolder(fixture.id());
    QCOMPARE(tree.watchedDirectory(), QString());
    QTRY_COMPARE(TShellChangeNotifier::runningThreads(), 0);
  }

  // The watcher of the folder the selection left goes; the one of the folder
  // it reached sees what changes there.
  void changesAreSeenInTheFolderTheSelectionMovedTo() {
    test::FolderFixture fixture;
    fixture.makeFolder("one");
    fixture.makeFolder("two");
    WatchingTree watching(fixture.idOf("one"));
    TShellTreeView& tree = watching.tree;
    tree.showFolder(fixture.idOf("two"));
    QCOMPARE(tree.watchedDirectory(), fixture.pathOf("two"));
    fixture.makeFolder("two/new");
    QTRY_VERIFY(tree.findNode(fixture.idOf("two/new")));
  }

  void aHandlerMayStopItsOwnWatcher() {
    test::FolderFixture fixture;
    QObject context;
    int calls = 0;
    std::unique_ptr<TShellChangeNotifier> notifier;
    notifier = std::make_unique<TShellChangeNotifier>(
        fixture.path(),
        [&] {
          ++calls;
          notifier->stop();
        },
        &context);
    const ChangeStorm storm({fixture.path()});
    QTRY_COMPARE(TShellChangeNotifier::runningThreads(), 0);
    // Whatever the thread handed over is queued by now.
    QVERIFY(RunQueuedCalls(&context));
    QCOMPARE(calls, 1);
  }

  void stoppingWhileChangesArriveNeverRunsTheHandlerAgain() {
    test::FolderFixture fixture;
    QObject context;
    const ChangeStorm storm({fixture.path()});
    std::vector<int> calls(200, 0);
    for (size_t round = 0; round < calls.size(); ++round) {
      int& count = calls[round];
      TShellChangeNotifier notifier(
          fixture.path(),
          [&count] {
            ++count;
            QThread::usleep(200);
          },
          &context);
      // Stop at every stage: before the first change, while a handler is
      // queued, and after some have run.
      Wait(int(round % 4));
      notifier.stop();
      const int atStop = count;
      // Nothing is handed over after stop(): what was is queued already.
      QVERIFY(RunQueuedCalls(&context));
      QCOMPARE(count, atStop);
    }
    QTRY_COMPARE(TShellChangeNotifier::runningThreads(), 0);
    QVERIFY(std::any_of(calls.begin(), calls.end(), [](int count) { return count > 0; }));
  }

  void movingTheSelectionUnderLoadEndsEveryWatcher() {
    test::FolderFixture fixture;
    fixture.makeFolder("left");
    fixture.makeFolder("right");
    {
      TShellTreeView tree;
      tree.setAutoRefresh(true);
      const ChangeStorm storm({fixture.pathOf("left"), fixture.pathOf("right")});
      for (int round = 0; round < 150; ++round) {
        tree.showFolder(fixture.idOf(round % 2 ? "left" : "right"));
        Wait(round % 3);
      }
      QCOMPARE(tree.watchedDirectory(), fixture.pathOf("left"));
    }
    QTRY_COMPARE(TShellChangeNotifier::runningThreads(), 0);
  }
};

}  // namespace vkz::test

VKZ_BROWSER_TEST_MAIN(vkz::test::ChangeNotifierTest)
#include "change_notifier_test.moc"
