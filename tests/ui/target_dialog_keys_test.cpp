// The target-folder dialog's keys: Enter presses the focused button, or
// "Setuju" while the confirm rule enables it; Esc is "Batal".
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "support/qt/window_driver.h"
#include "support/qt/window_test_main.h"
#include "ui/browser/t_shell_tree_view.h"
#include "ui/windows/target_directory.h"
#include "ui/windows/windows.h"

namespace vkz::test {

using namespace vkz::ui;

namespace {

// These values index the focused array in keys(), so their order must match that array.
enum Focus { kTree, kSetuju, kBatal };

}  // namespace

class TargetDialogKeysTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(StartProgramWindows());
    // Only what the dialog sends out is looked at: no extraction runs.
    disconnect(targetDirectory, &TtargetDirectory::folderChosen, nullptr, nullptr);
  }
  void cleanupTestCase() { DestroyWindows(); }
  void cleanup() { QVERIFY(ResetProgramWindows()); }

  // With "/" selected, Setuju is enabled and is the default button. With Computer selected, it is
  // disabled, Enter does nothing and the dialog stays open. Enter on a focused Batal, and Esc
  // anywhere, close the dialog without choosing.
  void keys_data() {
    QTest::addColumn<bool>("localFolder");  // selected: "/" (confirmable) or Computer (virtual)
    QTest::addColumn<int>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<bool>("closed");
    // The keypad Enter rows add KeypadModifier, as a real keypad key press would carry it.
    const int none = Qt::NoModifier, keypad = Qt::KeypadModifier;
    // clang-format off
    QTest::newRow("Return in the tree") << true << int(kTree) << int(Qt::Key_Return) << none << true << true;
    QTest::newRow("keypad Enter in the tree") << true << int(kTree) << int(Qt::Key_Enter) << keypad << true << true;
    QTest::newRow("Return on Setuju") << true << int(kSetuju) << int(Qt::Key_Return) << none << true << true;
    QTest::newRow("keypad Enter on Setuju") << true << int(kSetuju) << int(Qt::Key_Enter) << keypad << true << true;
    QTest::newRow("Return on Batal") << true << int(kBatal) << int(Qt::Key_Return) << none << false << true;
    QTest::newRow("keypad Enter on Batal") << true << int(kBatal) << int(Qt::Key_Enter) << keypad << false << true;
    QTest::newRow("Return, Setuju disabled") << false << int(kTree) << int(Qt::Key_Return) << none << false << false;
    QTest::newRow("Enter, Setuju disabled") << false << int(kTree) << int(Qt::Key_Enter) << keypad << false << false;
    QTest::newRow("Esc in the tree") << true << int(kTree) << int(Qt::Key_Escape) << none << false << true;
    QTest::newRow("Esc on Setuju") << true << int(kSetuju) << int(Qt::Key_Escape) << none << false << true;
    // clang-format on
  }
  void keys() {
    QFETCH(bool, localFolder);
    QFETCH(int, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, chosen);
    QFETCH(bool, closed);
    ShowWindow(targetDirectory);
    QVERIFY(BecomesActive(targetDirectory));
    browser::TShellTreeView* tree = targetDirectory->targetTreeView;
    const QStringList path = localFolder ? QStringList{"Computer", "/"} : QStringList{"Computer"};
    // If the first path cannot be clicked, the node "Root" under Computer is tried. Either way,
    // the selected item's parsing path is checked next.
    QVERIFY(ClickNodePath(tree, path) || ClickNodePath(tree, {"Computer", "Root"}));
    QTRY_VERIFY(tree->selectedShellItem() && tree->selectedShellItem()->parsingPath() ==
                                                 (localFolder ? QStringLiteral("/") : QStringLiteral("Computer")));
    // QTRY polls until the button's enabled state matches the selection.
    QTRY_COMPARE(targetDirectory->okeButt->isEnabled(), localFolder);
    // Setuju is the default button only while it is enabled, which lets Enter in the tree reach
    // it.
    QCOMPARE(targetDirectory->okeButt->isDefault(), localFolder);
    QWidget* const focused[] = {tree, targetDirectory->okeButt, targetDirectory->cancelButt};
    focused[focus]->setFocus();
    QTRY_VERIFY(focused[focus]->hasFocus());

    // The spy is created after the selection and the focus change, so it counts only what the key
    // click emits.
    QSignalSpy folders(targetDirectory, &TtargetDirectory::folderChosen);
    QTest::keyClick(focused[focus], Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(folders.size(), chosen ? 1 : 0);
    // The chosen folder is the single "/" argument of the one emission.
    if (chosen) QCOMPARE(folders.at(0).at(0).toString(), QStringLiteral("/"));
    QCOMPARE(targetDirectory->isVisible(), !closed);
    // Closes the dialog in the cases where it stayed open, before cleanup resets the windows.
    targetDirectory->close();
  }
};

}  // namespace vkz::test

VKZ_WINDOW_TEST_MAIN(vkz::test::TargetDialogKeysTest)
#include "target_dialog_keys_test.moc"
