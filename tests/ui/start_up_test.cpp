// Start-up and the main window: the four windows, the fixed size, the idle
// display, the components, the menu and its shortcuts, and leaving.
#include <QAction>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "support/qt/window_driver.h"
#include "support/qt/window_test_main.h"
#include "ui/browser/t_shell_tree_view.h"
#include "ui/support/vorkel_application.h"
#include "ui/widgets/list_pack_view.h"
#include "ui/windows/bantuan.h"
#include "ui/windows/main_window.h"
#include "ui/windows/save_dialog.h"
#include "ui/windows/target_directory.h"
#include "ui/windows/tentang_vorkel.h"
#include "ui/windows/windows.h"

namespace vkz::test {

using namespace vkz::ui;

namespace {

// Collects the object names of the visible top-level widgets. Comparing the result with
// {"formMain"} also catches a popup or dialog left open by an earlier test.
QStringList VisibleTopLevels() {
  QStringList names;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible()) names << widget->objectName();
  }
  return names;
}

// Shows the main window and waits up to 2000 ms for it to become active. If it does not,
// activation is forced, and the result says whether the main window is active in the end.
bool ActivateMainWindow() {
  ShowWindow(formMain);
  if (QTest::qWaitFor([] { return QApplication::activeWindow() == formMain; }, 2000)) return true;
  // The offscreen platform does not tell the application that a window it
  // hid and showed again is active once more.
  QApplication::setActiveWindow(formMain);
  // setActiveWindow can still leave another window active, so the result is checked again.
  return QApplication::activeWindow() == formMain;
}

}  // namespace

// There is no cleanup() slot, so state carries from one test to the next in declaration order.
// Tests that add list entries or show the manual undo that themselves.
class StartUpTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY(StartProgramWindows()); }
  void cleanupTestCase() { DestroyWindows(); }

  // The browser shows the home and its desktop: the test's own, not the user's.
  void runsInATemporaryHome() {
    // The home folder must be a directory under the temp path whose name starts with "vkz-home-".
    // The desktop must be that home's Desktop folder.
    QVERIFY(QDir::homePath().startsWith(QDir::tempPath() + "/vkz-home-"));
    QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation), QDir::homePath() + "/Desktop");
  }

  // The four windows must be created in exactly this order. For each class, the full name with its
  // namespace must match exactly one top-level widget.
  void windowsExistOnceEachInOrder() {
    QStringList names;
    for (QWidget* window : WindowsInCreationOrder()) names << window->objectName();
    QCOMPARE(names, QStringList({"formMain", "targetDirectory", "Tentang", "formPedoman"}));
    for (const char* className :
         {"vkz::ui::TformMain", "vkz::ui::TtargetDirectory", "vkz::ui::TTentang", "vkz::ui::TformPedoman"}) {
      QCOMPARE(TopLevelCount(className), 1);
    }
  }

  void onlyTheMainWindowIsVisibleAfterStartUp() {
    QCOMPARE(VisibleTopLevels(), QStringList({"formMain"}));
    QCOMPARE(formMain->windowTitle(), QString("Kompresi Vorkel"));
    QCOMPARE(QCoreApplication::applicationName(), QString("Kompresi Vorkel"));
    QCOMPARE(targetDirectory->windowTitle(), QString("Pilih Direktori"));
  }

  // The outer size is checked through frameGeometry, which includes the window decorations.
  void mainWindowKeepsItsFixedOuterSizeCentredOnTheScreen() {
    QCOMPARE(formMain->frameGeometry().size(), QSize(695, 600));
    QCOMPARE(formMain->minimumSize(), formMain->maximumSize());
    const QPoint screenCentre = formMain->screen()->availableGeometry().center();
    // Allows 2 pixels of Manhattan distance from the screen centre, because QRect::center() rounds
    // toward the top left for odd sizes such as 695.
    QVERIFY((formMain->frameGeometry().center() - screenCentre).manhattanLength() <= 2);
    QVERIFY(!(formMain->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(formMain->windowFlags() & Qt::WindowMinimizeButtonHint);

    // Because the minimum size equals the maximum size, the resize must leave the outer size at
    // 695x600.
    formMain->resize(800, 700);
    QCOMPARE(formMain->frameGeometry().size(), QSize(695, 600));
    // The limits hold again after the window was hidden and shown.
    formMain->hide();
    formMain->setMinimumSize(100, 100);
    formMain->setMaximumSize(2000, 2000);
    ShowMainWindow();
    QCOMPARE(formMain->minimumSize(), formMain->maximumSize());
    QCOMPARE(formMain->minimumSize(), formMain->size());
    QCOMPARE(formMain->frameGeometry().size(), QSize(695, 600));
  }

  // bottom() is compared within the window's own rect, so the bar's last row is the window's last
  // row, across the full width.
  void statusBarLiesAlongTheBottomEdge() {
    const QRect bar = formMain->statBar->geometry();
    QCOMPARE(bar.bottom(), formMain->rect().bottom());
    QCOMPARE(bar.width(), formMain->width());
    QCOMPARE(bar.height(), 19);
  }

  // The total's panel keeps its left edge and shows the largest totals whole.
  void totalSizePanelShowsEveryDigit() {
    // Finds the total's label by its text. If several labels read "0 KB", the ternary keeps the
    // last one. If none does, total stays null and the QVERIFY stops the test.
    QLabel* total = nullptr;
    for (QLabel* label : formMain->statBar->findChildren<QLabel*>()) total = label->text() == "0 KB" ? label : total;
    QVERIFY(total);
    const int left = total->x();
    QVERIFY(left >= 125);
    // Each size string is added as the only entry, summed, and then the list is cleared. The label
    // has up to 2 s to widen to its size hint, and its left edge must not move.
    for (const char* size : {"123.456.789 KB", "2.147.483.647 KB"}) {
      AddListEntry("besar.bin", size, "/tmp/besar.bin");
      formMain->updateTotalSize();
      // The list is cleared before the wait, but the label keeps its text because updateTotalSize
      // is not called again until after the loop.
      ClearList();
      QVERIFY(QTest::qWaitFor([&] { return total->width() >= total->sizeHint().width(); }, 2000));
      QCOMPARE(total->x(), left);
    }
    // The last total is shown without the thousands dots that its list entry had.
    QCOMPARE(total->text(), QString("2147483647 KB"));
    formMain->updateTotalSize();
    // With the list empty again, updating gives back the idle "0 KB".
    QCOMPARE(total->text(), QString("0 KB"));
  }

  void idleDisplay() {
    QCOMPARE(formMain->keadaanProses->text(), QString("Siap digunakan"));
    // In the idle state the progress label holds 21 spaces, not an empty string.
    QCOMPARE(formMain->labelProgress->text(), QString(21, ' '));
    QCOMPARE(formMain->ProgressBar1->minimum(), 0);
    QCOMPARE(formMain->ProgressBar1->maximum(), 100);
    QCOMPARE(formMain->ProgressBar1->value(), 0);
    QCOMPARE(formMain->statBarPanelText(0), QString("Ukuran Semua File :"));
    QCOMPARE(formMain->statBarPanelText(1), QString("0 KB"));
  }

  // Each data tag is the widget's object name, and the test function looks the widget up by that
  // name. An empty hint means the widget must have no tooltip.
  void componentsStandAtTheirPlacesWithTheirCaptions_data() {
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    // clang-format off
    QTest::newRow("spbtnCreate") << QRect(0, 0, 89, 73) << "Mampatkan" << "Mampatkan Arsip (Ctrl + M)";
    QTest::newRow("spbtnExtract") << QRect(88, 0, 89, 73) << "Nirmampatkan" << "Nirmampatkan Arsip (Ctrl + N)";
    QTest::newRow("ProgressBar1") << QRect(232, 8, 449, 17) << "" << "";
    QTest::newRow("Bevel1") << QRect(0, 72, 689, 9) << "" << "";
    // The caption ends with a space, and the comparison keeps it.
    QTest::newRow("refButt") << QRect(460, 82, 111, 22) << "Segarkan "
                             << "Menyegarkan isi daftar arsip dalam direktori";
    QTest::newRow("ShellComboBox1") << QRect(8, 104, 221, 22) << "" << "";
    QTest::newRow("ShellTreeView1") << QRect(8, 130, 221, 221) << "" << "";
    QTest::newRow("ShellListView1") << QRect(232, 104, 449, 249) << "" << "";
    QTest::newRow("listPack") << QRect(232, 376, 449, 145) << "" << "";
    QTest::newRow("addButt") << QRect(40, 416, 73, 73) << "Tambah" << "Tambah Arsip (Ins)";
    QTest::newRow("RmvButt") << QRect(112, 416, 73, 73) << "Hapus" << "Hapus Arsip (Del)";
    // clang-format on
  }
  void componentsStandAtTheirPlacesWithTheirCaptions() {
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    auto* widget = formMain->findChild<QWidget*>(QTest::currentDataTag());
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), geometry);
    QCOMPARE(widget->toolTip(), hint);
    // Caption and icon are checked only when the widget is a QToolButton. For other widgets only
    // the geometry and the tooltip are compared.
    if (auto* button = qobject_cast<QToolButton*>(widget)) {
      QCOMPARE(button->text(), caption);
      QVERIFY(!button->icon().isNull());
    }
  }

  void labelsShowTheirWholeTexts_data() {
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QString>("text");
    // clang-format off
    QTest::newRow("keadaanProses") << QPoint(232, 32) << "Siap digunakan";
    QTest::newRow("labelProgress") << QPoint(232, 48) << QString(21, ' ');
    QTest::newRow("Label1") << QPoint(10, 88) << "Pohon Direktori";
    QTest::newRow("Label3") << QPoint(234, 88) << "Arsip dalam Direktori";
    QTest::newRow("Label2") << QPoint(232, 360) << "Arsip yang akan diproses";
    // clang-format on
  }
  void labelsShowTheirWholeTexts() {
    QFETCH(QPoint, position);
    QFETCH(QString, text);
    auto* label = formMain->findChild<QLabel*>(QTest::currentDataTag());
    QVERIFY(label);
    QCOMPARE(label->pos(), position);
    QCOMPARE(label->text(), text);
    // The label must be at least as wide as its text's horizontal advance, so even the run of
    // spaces is not clipped.
    QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(text));
  }

  void upButtonKeepsItsDistanceToTheRightEdge() {
    const QWidget* client = formMain->centralWidget();
    // The button must end 9 pixels before the client area's right edge, that is, 689-680. Because
    // right() is x+width-1, a client 689 wide needs right() to be 680.
    QCOMPARE(client->width() - formMain->upButtSp->geometry().right(), 689 - 680);
    QCOMPARE(formMain->upButtSp->y(), 82);
    QCOMPARE(formMain->upButtSp->size(), QSize(111, 22));
  }

  void tooltipsOnlyWhereAHintIsGiven() {
    QStringList withTooltip;
    for (QWidget* widget : formMain->findChildren<QWidget*>()) {
      // The window() test drops widgets that are separate windows even though formMain is their
      // ancestor, such as a dialog parented to it.
      if (widget->window() == formMain && !widget->toolTip().isEmpty()) withTooltip << widget->objectName();
    }
    // The names are sorted so the comparison does not depend on the order of findChildren.
    withTooltip.sort();
    QCOMPARE(withTooltip,
             QStringList({"RmvButt", "addButt", "refButt", "spbtnCreate", "spbtnExtract", "statBar", "upButtSp"}));
    QCOMPARE(formMain->statBar->toolTip(), QString("Ukuran semua file"));
  }

  void windowFontIsTahomaOfElevenPixels() {
    QCOMPARE(formMain->font().family(), QString("Tahoma"));
    QCOMPARE(formMain->font().pixelSize(), 11);
    QCOMPARE(formMain->keadaanProses->font().family(), QString("Tahoma"));
  }

  void processingListHasItsThreeColumns() {
    ListPackView* list = formMain->listPack;
    QCOMPARE(list->model()->columnCount(), 3);
    QStringList captions;
    // Reads the captions from the model's horizontal header data, not from the view's header
    // widget.
    for (int column = 0; column < 3; ++column) captions << list->model()->headerData(column, Qt::Horizontal).toString();
    QCOMPARE(captions, QStringList({"Nama", "Ukuran", "Alamat"}));
    QCOMPARE(list->columnWidth(0), 180);
    QCOMPARE(list->columnWidth(1), 90);
    QCOMPARE(list->columnWidth(2), 175);
    QCOMPARE(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(list->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(list->editTriggers(), QAbstractItemView::NoEditTriggers);
  }

  void tabMovesFocusInTheDesignedOrder() {
    QVERIFY(ActivateMainWindow());
    formMain->ShellTreeView1->setFocus();
    QCOMPARE(QApplication::focusWidget(), formMain->ShellTreeView1);
    QStringList order{QApplication::focusWidget()->objectName()};
    // Six Tab presses from the tree must visit the other five widgets and come back to the tree,
    // so the focus chain is closed with exactly these six stops.
    for (int i = 0; i < 6; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      order << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(order, QStringList({"ShellTreeView1", "ShellListView1", "addButt", "RmvButt", "listPack", "ShellComboBox1",
                                 "ShellTreeView1"}));
  }

  void menuItemsWithCaptionsAndShortcuts() {
    // A separator is written as "name -". Any other action is written as "name caption
    // [shortcut]", and an action with no shortcut shows "[]".
    auto describe = [](const QList<QAction*>& actions) {
      QStringList items;
      for (const QAction* action : actions) {
        items << (action->isSeparator()
                      ? action->objectName() + " -"
                      : action->objectName() + " " + action->text() + " [" + action->shortcut().toString() + "]");
      }
      return items;
    };
    // The Arsip entry on the menu bar carries Ctrl+A. Bantuan has no shortcut.
    QCOMPARE(describe(formMain->MainMenu1->actions()), QStringList({"menufile Arsip [Ctrl+A]", "menuHelp Bantuan []"}));
    QCOMPARE(describe(formMain->menufile->actions()),
             QStringList({"Create1 Mampatkan... [Ctrl+M]", "Extract1 Nirmampatkan... [Ctrl+N]", "N1 -",
                          "tambah1 Tambah [Ins]", "Hapus1 Hapus [Del]", "N3 -", "Exit1 Keluar []"}));
    QCOMPARE(describe(formMain->menuHelp->actions()),
             QStringList({"Manual1 Pedoman [F1]", "N2 -", "About1 Tentang Kompresi Vorkel... []"}));
    QCOMPARE(formMain->menuBar(), formMain->MainMenu1);
  }

  // Builds one row for each of the 5 focus widgets combined with each of the 4 shortcuts, 20 rows
  // in all, with tags such as "Create1 in listPack".
  void shortcutsActWhereverTheFocusIs_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("action");
    const QStringList focusable{"ShellTreeView1", "ShellListView1", "listPack", "ShellComboBox1", "addButt"};
    struct Shortcut {
      Qt::Key key;
      Qt::KeyboardModifiers modifiers;
      const char* action;
    };
    const Shortcut shortcuts[] = {{Qt::Key_M, Qt::ControlModifier, "Create1"},
                                  {Qt::Key_N, Qt::ControlModifier, "Extract1"},
                                  {Qt::Key_Insert, Qt::NoModifier, "tambah1"},
                                  {Qt::Key_Delete, Qt::NoModifier, "Hapus1"}};
    for (const QString& focus : focusable) {
      for (const Shortcut& shortcut : shortcuts) {
        QTest::addRow("%s in %s", shortcut.action, qPrintable(focus))
            << focus << int(shortcut.key) << int(shortcut.modifiers) << QString(shortcut.action);
      }
    }
  }
  void shortcutsActWhereverTheFocusIs() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, action);
    // Every row starts from an active main window, whatever an earlier row's command or dialog
    // did.
    QVERIFY(ActivateMainWindow());
    auto* target = formMain->findChild<QWidget*>(focus);
    target->setFocus();
    QSignalSpy triggered(formMain->findChild<QAction*>(action), &QAction::triggered);
    DialogScript dialogs(QMessageBox::Ok);  // the commands' warnings on the empty list, the manual window's none
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Exactly one trigger: the focused widget must neither swallow the key, as a list could with
    // Delete, nor let the action fire twice.
    QCOMPARE(triggered.count(), 1);
  }

  // Ctrl+A belongs to the Arsip menu entry. In the list it must neither select rows nor open a
  // popup or another window.
  void ctrlADoesNothing() {
    QVERIFY(ActivateMainWindow());
    ListPackView* list = formMain->listPack;
    AddListEntry("a.txt", "1 KB", "/tmp/a.txt");
    AddListEntry("b.txt", "2 KB", "/tmp/b.txt");
    list->setFocus();
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(!list->selectionModel()->hasSelection());
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(VisibleTopLevels(), QStringList({"formMain"}));
    // There is no cleanup slot, so the two entries are removed here.
    ClearList();
  }

  void saveDialogAsTheCompressCommandOpensIt() {
    TSaveDialog* dialog = formMain->SaveDialog1;
    QCOMPARE(dialog->windowTitle(), QString("Simpan arsip VKZ"));
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(dialog->defaultSuffix(), QString("vkz"));
    // Overwrite confirmation stays on.
    QVERIFY(!dialog->testOption(QFileDialog::DontConfirmOverwrite));
    // One filter entry, labelled for .vkz files, listing every file.
    QCOMPARE(dialog->nameFilters().size(), 1);
    // Qt reads the patterns from the last parentheses. The label therefore names .vkz files while
    // the pattern "*" matches every file.
    QCOMPARE(dialog->nameFilters().first(), QString("VKZ Compressed File (*.vkz) (*)"));
    // This option keeps the "(*)" pattern out of the text the dialog shows.
    QVERIFY(dialog->testOption(QFileDialog::HideNameFilterDetails));
  }

  // The file named just "vkz" is listed (and can be picked) like the others.
  void saveDialogListsEveryFileOfTheFolder() {
    QTemporaryDir folder;
    // A file named exactly "vkz", the same as the default suffix, is created next to an ordinary
    // file and a .vkz file.
    for (const char* name : {"vkz", "catatan.txt", "arsip.vkz"})
      QVERIFY(QFile(folder.filePath(name)).open(QIODevice::WriteOnly));
    TSaveDialog* dialog = formMain->SaveDialog1;
    dialog->setDirectory(folder.path());
    auto* model = dialog->findChild<QFileSystemModel*>();
    QVERIFY(model);
    QStringList listed;
    // QFileSystemModel fills in its rows asynchronously, so the listing is rebuilt on each poll
    // for up to 5 s. Only enabled rows count, because the dialog shows files that do not match the
    // filter disabled.
    const bool allListed = QTest::qWaitFor(
        [&] {
          const QModelIndex shown = model->index(folder.path());
          listed.clear();
          for (int row = 0; row < model->rowCount(shown); ++row) {
            const QModelIndex file = model->index(row, 0, shown);
            if (model->flags(file) & Qt::ItemIsEnabled) listed << file.data().toString();
          }
          listed.sort();
          return listed.size() == 3;
        },
        5000);
    // On failure, the message lists the files that were enabled at the last poll.
    QVERIFY2(allListed, qPrintable(listed.join(", ")));
    QCOMPARE(listed, QStringList({"arsip.vkz", "catatan.txt", "vkz"}));
  }

  void saveDialogOffersTheNameChosenLast() {
    const QString chosen = QDir::temp().filePath("arsip-terakhir.vkz");
    QStringList offered;
    // The stub records which file the dialog offers when it opens, then picks the chosen file and
    // accepts. The runner it replaces is kept so it can be put back.
    vkz::ui::DialogRunner previous = ReplaceDialogRunner([&](QDialog& dialog) {
      auto& files = static_cast<QFileDialog&>(dialog);
      // The first Execute may offer nothing, which is recorded as an empty string.
      offered << (files.selectedFiles().isEmpty() ? QString() : files.selectedFiles().first());
      files.selectFile(chosen);
      return int(QDialog::Accepted);
    });
    QVERIFY(formMain->SaveDialog1->Execute());
    QCOMPARE(formMain->SaveDialog1->FileName(), chosen);
    QVERIFY(formMain->SaveDialog1->Execute());
    // The runner is restored before the final comparison, so a failed comparison cannot leave the
    // stub in place.
    ReplaceDialogRunner(previous);
    QCOMPARE(offered.last(), chosen);
  }

  // Even with a non-empty list, Keluar must end the event loop with code 0 and show no dialog.
  void keluarEndsTheEventLoopWithoutAsking() {
    DialogScript dialogs(QMessageBox::Ok);
    AddListEntry("a.txt", "1 KB", "/tmp/a.txt");
    // A zero-delay timer fires only once exec() has started the loop below.
    QTimer::singleShot(0, formMain->Exit1, &QAction::trigger);
    QTimer failsafe;
    failsafe.setSingleShot(true);
    // If the loop is not ended within 10 s, it exits with 99, so a hang fails the comparison
    // instead of blocking the run.
    connect(&failsafe, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    failsafe.start(10000);
    QCOMPARE(QApplication::exec(), 0);
    QCOMPARE(dialogs.dialogs, 0);
    ClearList();
  }

  // While the manual is open, closing the main window must still end the loop with code 0. The
  // manual is hidden afterwards because no cleanup slot runs.
  void closingTheMainWindowEndsTheEventLoopWhileTheManualIsOpen() {
    ShowWindow(formPedoman);
    QTimer::singleShot(0, formMain, &QWidget::close);
    QTimer failsafe;
    failsafe.setSingleShot(true);
    connect(&failsafe, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    failsafe.start(10000);
    QCOMPARE(QApplication::exec(), 0);
    formPedoman->hide();
  }
};

}  // namespace vkz::test

VKZ_WINDOW_TEST_MAIN(vkz::test::StartUpTest)

#include "start_up_test.moc"
