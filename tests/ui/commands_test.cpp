// The processing list and the compress and extract commands: what they refuse,
// what they ask, what they leave in the list, and the target-folder dialog.
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <memory>

#include "core/errors.h"
#include "platform/shell/shell_folder.h"
#include "support/qt/file_bytes.h"
#include "support/qt/window_driver.h"
#include "support/qt/window_test_main.h"
#include "ui/browser/t_shell_list_view.h"
#include "ui/browser/t_shell_tree_view.h"
#include "ui/support/modal_dialogs.h"
#include "ui/support/vorkel_application.h"
#include "ui/widgets/list_pack_view.h"
#include "ui/windows/command_warnings.h"
#include "ui/windows/main_window.h"
#include "ui/windows/target_directory.h"
#include "ui/windows/windows.h"

namespace vkz::test {

using namespace vkz::ui;

namespace {

// The box shows the program's CR LF line breaks as plain line breaks.
QString Shown(const char* text) { return QString::fromUtf8(text).replace("\r\n", "\n"); }

// The widths of listPack's first three columns, in order.
QList<int> ListedColumnWidths() {
  QList<int> widths;
  for (int i = 0; i < 3; ++i) widths << formMain->listPack->columnWidth(i);
  return widths;
}

// Which control a data row drives: the shortcut keys or the buttons.
enum class Trigger { Key, Button };

}  // namespace

// Drives the processing list, the compress command on Ctrl+M, the extract command on Ctrl+N and
// the target-folder dialog through the real main window; cleanup undoes what each test leaves.
class CommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // A folder with a path longer than 255 characters, there before start-up.
    longBase_ = std::make_unique<QTemporaryDir>(QDir::homePath() + "/Desktop/lang-XXXXXX");
    // The chain runs from the base folder's own name through folders of 120 and 121 characters, so
    // the full path passes 255 characters; longTargetFolderIsUsedWhole walks it later.
    longChain_ = QStringList{QFileInfo(longBase_->path()).fileName(), QString(120, 'p'), QString(120, 'p') + "q"};
    // mid(1) skips the base name, since the temporary folder itself already exists.
    QVERIFY(QDir().mkpath(longBase_->path() + "/" + longChain_.mid(1).join('/')));
    QVERIFY(StartProgramWindows());
  }
  // The windows are destroyed once, after the last test.
  void cleanupTestCase() { DestroyWindows(); }

  // Runs after every test function; mixedListAsksFirst also calls it between its passes.
  void cleanup() { QVERIFY(ResetProgramWindows()); }

  void listPackAsDesigned() {
    ListPackView* list = formMain->listPack;
    // Column widths, then the captions Nama, Ukuran and Alamat.
    QCOMPARE(ListedColumnWidths(), QList<int>({180, 90, 175}));
    QCOMPARE(list->model()->headerData(0, Qt::Horizontal).toString(), QString("Nama"));
    QCOMPARE(list->model()->headerData(1, Qt::Horizontal).toString(), QString("Ukuran"));
    QCOMPARE(list->model()->headerData(2, Qt::Horizontal).toString(), QString("Alamat"));
    AddListEntry("a.txt", "1 KB", "/tmp/a.txt");
    formMain->processingList();
    QCOMPARE(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(list->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(list->editTriggers(), QAbstractItemView::NoEditTriggers);
    // Unsorted: the captions take no clicks and show no order.
    QVERIFY(!list->header()->sectionsClickable());
    QVERIFY(!list->header()->isSortIndicatorShown());
  }

  // Each command is tried once by its shortcut and once by its button.
  void emptyListIsRefused_data() {
    QTest::addColumn<Trigger>("trigger");
    QTest::addRow("keys") << Trigger::Key;
    QTest::addRow("buttons") << Trigger::Button;
  }
  void emptyListIsRefused() {
    QFETCH(Trigger, trigger);
    DialogScript dialogs;
    // One Ok for each of the two warnings, compress first.
    dialogs.press(QMessageBox::Ok).press(QMessageBox::Ok);
    if (trigger == Trigger::Key) {
      PressInMainWindow(Qt::Key_M, Qt::ControlModifier);
      PressInMainWindow(Qt::Key_N, Qt::ControlModifier);
    } else {
      QTest::mouseClick(formMain->spbtnCreate, Qt::LeftButton);
      QTest::mouseClick(formMain->spbtnExtract, Qt::LeftButton);
    }
    QCOMPARE(dialogs.unexpected, 0);
    // No save dialog and, further down, no target dialog: both commands stop at their warnings.
    QCOMPARE(dialogs.saveDialogs, 0);
    QCOMPARE(dialogs.boxes.size(), size_t{2});
    for (const SeenBox& box : dialogs.boxes) {
      QCOMPARE(box.icon, QMessageBox::Warning);
      QCOMPARE(box.title, QString("Warning"));
      QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }
    QCOMPARE(dialogs.boxes[0].text,
             QString("Arsip yang akan dimampatkan tidak ada.\n\nArsip yang ingin dimampatkan harus dimasukkan ke "
                     "dalam daftar Arsip yang akan diproses."));
    QCOMPARE(dialogs.boxes[1].text,
             QString("Arsip yang akan dinirmampatkan tidak ada.\n\nArsip yang ingin dinirmampatkan harus dimasukkan "
                     "ke dalam daftar arsip yang akan diproses."));
    QVERIFY(!targetDirectory->isVisible());
    QVERIFY(formMain->isEnabled());
  }

  void cancellingTheSaveDialogChangesNothing() {
    QTemporaryDir dir;
    WriteFile(dir.filePath("a.txt"), 10);
    AddListEntry("a.txt", "1 KB", dir.filePath("a.txt"));
    // The shown total is set by hand, so that an unchanged value can be checked after the cancel.
    formMain->setStatBarPanelText(1, "1 KB");
    DialogScript dialogs;
    // The save dialog is the only dialog expected, and it is cancelled.
    dialogs.cancel();
    PressInMainWindow(Qt::Key_M, Qt::ControlModifier);
    QCOMPARE(dialogs.saveDialogs, 1);
    QCOMPARE(dialogs.unexpected, 0);
    QCOMPARE(ListedNames(), QStringList({"a.txt"}));
    QCOMPARE(formMain->statBarPanelText(1), QString("1 KB"));
    QCOMPARE(formMain->keadaanProses->text(), QString("Siap digunakan"));
    // Only a.txt is in the folder, so no archive was written.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"a.txt"}));
  }

  // The question on entries that are not archives, by either control.
  void mixedListAsksFirst_data() {
    // Names to list, the answer to the question, the names left afterwards, whether the target
    // dialog opens, and the expected total.
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<bool>("dialogOpens");
    QTest::addColumn<QString>("total");
    const QStringList mixed{"a.vkz", "b.txt", "c.VKZ", "d.doc"};
    // Sizes run 1, 10, 100 and 1.000 KB; digits are joined, so 1.000 counts as 1000 and all four
    // give 1111 KB.
    QTest::addRow("No keeps all") << mixed << int(QMessageBox::No) << mixed << false << "1111 KB";
    // Yes drops b.txt and d.doc; a.vkz and c.VKZ, 1 + 100, leave 101 KB, so the extension matches
    // in any case.
    QTest::addRow("Yes keeps the archives")
        << mixed << int(QMessageBox::Yes) << QStringList({"a.vkz", "c.VKZ"}) << true << "101 KB";
    // A bare name vkz has no extension and is dropped; .vkz counts as an archive and leaves its 10
    // KB.
    QTest::addRow("a name vkz is no archive")
        << QStringList({"vkz", ".vkz"}) << int(QMessageBox::Yes) << QStringList({".vkz"}) << true << "10 KB";
  }
  void mixedListAsksFirst() {
    QFETCH(QStringList, names);
    QFETCH(int, answer);
    QFETCH(QStringList, left);
    QFETCH(bool, dialogOpens);
    QFETCH(QString, total);
    const char* sizes[] = {"1 KB", "10 KB", "100 KB", "1.000 KB"};
    for (qsizetype i = 0; i < names.size(); ++i) AddListEntry(names[i], sizes[i], "/tmp/" + names[i]);
    // The same check runs for the button and for the menu action, reached by Ctrl+N.
    for (QObject* control :
         {static_cast<QObject*>(formMain->spbtnExtract), static_cast<QObject*>(formMain->Extract1)}) {
      // Reset between passes: the first pass may leave the target dialog open and the main window
      // disabled.
      cleanup();
      for (qsizetype i = 0; i < names.size(); ++i) AddListEntry(names[i], sizes[i], "/tmp/" + names[i]);
      DialogScript dialogs;
      // The question is the only scripted dialog.
      dialogs.press(QMessageBox::StandardButton(answer));
      if (control == formMain->Extract1) {
        PressInMainWindow(Qt::Key_N, Qt::ControlModifier);
      } else {
        QTest::mouseClick(formMain->spbtnExtract, Qt::LeftButton);
      }
      QCOMPARE(dialogs.unexpected, 0);
      QCOMPARE(dialogs.boxes.size(), size_t{1});
      const SeenBox& box = dialogs.boxes[0];
      QCOMPARE(box.icon, QMessageBox::Warning);
      QCOMPARE(box.title, QString("Warning"));
      QCOMPARE(box.text, Shown(kNotAllArchivesText));
      QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
      QCOMPARE(box.defaultButton, QMessageBox::Yes);
      QCOMPARE(ListedNames(), left);
      QCOMPARE(formMain->statBarPanelText(1), total);
      QCOMPARE(targetDirectory->isVisible(), dialogOpens);
      // While the target dialog is open the main window is disabled, so the two always differ
      // here.
      QCOMPARE(formMain->isEnabled(), !dialogOpens);
    }
  }

  void escapeAnswersNo() {
    for (const char* name : {"a.vkz", "b.txt"}) AddListEntry(name, "1 KB", QString("/tmp/") + name);
    // A runner of its own in place of DialogScript, so that the box really runs its event loop and
    // receives an Escape key.
    const DialogRunner previous = ReplaceDialogRunner([](QDialog& dialog) {
      // The zero-delay timer fires only once exec has started its loop, so the key reaches a shown
      // dialog; being parented to the dialog, it goes with it.
      QTimer::singleShot(0, &dialog, [&dialog] { QTest::keyClick(&dialog, Qt::Key_Escape); });
      return dialog.exec();
    });
    PressInMainWindow(Qt::Key_N, Qt::ControlModifier);
    // Put back before any check, because a failing check returns at once and would leave this
    // runner in place.
    ReplaceDialogRunner(previous);
    // Escape counts as No: both entries stay and no target dialog opens.
    QCOMPARE(ListedNames(), QStringList({"a.vkz", "b.txt"}));
    QVERIFY(!targetDirectory->isVisible());
  }

  void onlyArchivesOpenTheDialogAtOnce() {
    // All three are archives whatever the case of vkz, so no question comes and the dialog opens
    // at once; at 1 KB each they total 3 KB.
    for (const char* name : {"a.vkz", "b.VKZ", "c.Vkz"}) AddListEntry(name, "1 KB", QString("/tmp/") + name);
    DialogScript dialogs;
    PressInMainWindow(Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(dialogs.unexpected, 0);
    QVERIFY(targetDirectory->isVisible());
    QVERIFY(!formMain->isEnabled());
    QCOMPARE(formMain->statBarPanelText(1), QString("3 KB"));
  }

  void onlyNonArchivesAnsweredYes() {
    for (const char* name : {"b.txt", "d.doc"}) AddListEntry(name, "5 KB", QString("/tmp/") + name);
    DialogScript dialogs;
    // Yes to the question, then Ok to the box saying no archive is left.
    dialogs.press(QMessageBox::Yes).press(QMessageBox::Ok);
    PressInMainWindow(Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(dialogs.unexpected, 0);
    QCOMPARE(dialogs.boxes.size(), size_t{2});
    QCOMPARE(dialogs.boxes[1].text, Shown(kNoArchiveLeftText));
    QCOMPARE(dialogs.boxes[1].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // Both entries go, the total falls to 0 KB, and no target dialog opens.
    QCOMPARE(ListedNames(), QStringList());
    QCOMPARE(formMain->statBarPanelText(1), QString("0 KB"));
    QVERIFY(!targetDirectory->isVisible());
  }

  void removeFromTheLastSelectedToTheFirst() {
    // Four entries of 2 KB, 8 KB in all, against a shown total of 999 KB.
    for (const char* name : {"a", "b", "c", "d"}) AddListEntry(name, "2 KB", QString("/tmp/") + name);
    formMain->setStatBarPanelText(1, "999 KB");
    formMain->listPack->setFocus();
    PressInMainWindow(Qt::Key_Delete);  // nothing selected: only the total is rewritten
    QCOMPARE(ListedNames(), QStringList({"a", "b", "c", "d"}));
    QCOMPARE(formMain->statBarPanelText(1), QString("8 KB"));
    SelectListedRow(0);
    // Rows a and c are selected; Delete removes both and leaves b and d at 4 KB.
    SelectListedRow(2);
    PressInMainWindow(Qt::Key_Delete);
    QCOMPARE(ListedNames(), QStringList({"b", "d"}));
    QCOMPARE(formMain->statBarPanelText(1), QString("4 KB"));
    SelectListedRow(1);
    // The remove button does what Delete does: row 1, now d, goes.
    QTest::mouseClick(formMain->RmvButt, Qt::LeftButton);
    QCOMPARE(ListedNames(), QStringList({"b"}));
    // Updates to listPack are enabled once the removal is done.
    QVERIFY(formMain->listPack->updatesEnabled());
  }

  // Digits are joined, not added; a bad size keeps the shown total.
  void totalSize_data() {
    QTest::addColumn<QStringList>("sizes");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("error");
    // 1.234 KB counts as 1234, and with 56 it gives 1290 KB.
    QTest::addRow("grouped digits") << QStringList({"1.234 KB", "56 KB"}) << "1290 KB"
                                    << "";
    QTest::addRow("empty list") << QStringList() << "0 KB"
                                << "";
    // folder has no digit, so its number is the empty string; the box quotes it and the shown 7 KB
    // stays.
    QTest::addRow("no digit") << QStringList({"1 KB", "folder"}) << "7 KB"
                              << "'' is not a valid integer value.";
    // 2147483648 is one above the largest 32-bit int.
    QTest::addRow("too large") << QStringList({"2147483648 KB"}) << "7 KB"
                               << "'2147483648' is not a valid integer value.";
    // Each term fits alone, but 2147483647 + 1 does not.
    QTest::addRow("sum overflows") << QStringList({"2147483647 KB", "1 KB"}) << "7 KB"
                                   << "Integer overflow.";
  }
  void totalSize() {
    QFETCH(QStringList, sizes);
    QFETCH(QString, total);
    QFETCH(QString, error);
    for (const QString& size : sizes) AddListEntry("f" + size, size, "/tmp/f");
    // A shown total of 7 KB, so that a kept total can be told from a new one.
    formMain->setStatBarPanelText(1, "7 KB");
    DialogScript dialogs;
    // A Critical box comes only with an error, and it is answered Ok.
    if (!error.isEmpty()) dialogs.press(QMessageBox::Ok);
    // The remove button with nothing selected only recomputes the total.
    QTest::mouseClick(formMain->RmvButt, Qt::LeftButton);
    QCOMPARE(dialogs.unexpected, 0);
    QCOMPARE(formMain->statBarPanelText(1), total);
    if (!error.isEmpty()) {
      QCOMPARE(dialogs.boxes.at(0).icon, QMessageBox::Critical);
      QCOMPARE(dialogs.boxes.at(0).text, error);
    }
  }

  // The total is kept as the run takes entries off the top, and follows rows
  // added or changed by anyone else.
  void totalFollowsTheListAsItChanges() {
    AddListEntry("a", "1.000 KB", "/tmp/a");
    AddListEntry("b", "folder", "/tmp/b");
    AddListEntry("c", "20 KB", "/tmp/c");
    // The list object the commands work through, called directly here.
    vkz::ProcessingList& list = formMain->processingList();
    formMain->setStatBarPanelText(1, "7 KB");
    // folder has no digit, so the update throws while b is listed, and the panel keeps 7 KB.
    QVERIFY_THROWS_EXCEPTION(vkz::VkzError, list.UpdateTotalSize());
    // RemoveFirst takes a off the top; b is now first and still fails.
    list.RemoveFirst();
    QVERIFY_THROWS_EXCEPTION(vkz::VkzError, list.UpdateTotalSize());
    QCOMPARE(formMain->statBarPanelText(1), QString("7 KB"));
    list.RemoveFirst();
    // With only c left, the total is 20 KB.
    list.UpdateTotalSize();
    QCOMPARE(formMain->statBarPanelText(1), QString("20 KB"));
    // c is changed to 7 KB through the model and d is added at 3 KB: 7 + 3 gives 10 KB.
    formMain->listPack->model()->setData(formMain->listPack->model()->index(0, 1), "7 KB");
    AddListEntry("d", "3 KB", "/tmp/d");
    list.UpdateTotalSize();
    QCOMPARE(formMain->statBarPanelText(1), QString("10 KB"));
    // Removing c leaves d's 3 KB; removing d then leaves 0 KB.
    list.RemoveFirst();
    list.UpdateTotalSize();
    QCOMPARE(formMain->statBarPanelText(1), QString("3 KB"));
    list.RemoveFirst();
    list.UpdateTotalSize();
    QCOMPARE(formMain->statBarPanelText(1), QString("0 KB"));
  }

  void addTakesFilesOnceAndSkipsFolders() {
    QTemporaryDir dir(QDir::homePath() + "/Desktop/tambah-XXXXXX");
    QVERIFY(QDir(dir.path()).mkpath("lain"));
    // data.txt and Data.TXT are separate names here, and lain holds a third file named data.txt.
    WriteFile(dir.filePath("data.txt"), 2048);
    WriteFile(dir.filePath("Data.TXT"), 1);
    WriteFile(dir.filePath("lain/data.txt"), 5);
    vkz::browser::TShellListView* list = formMain->ShellListView1;
    list->showFolder(vkz::shell::IdListFromPath(dir.path()));
    // The folder lain is selected as well but is not added.
    SelectRows(list, {"lain", "data.txt", "Data.TXT"});
    QTest::mouseClick(formMain->addButt, Qt::LeftButton);
    QStringList listed = ListedNames();
    listed.sort();
    QCOMPARE(listed, QStringList({"Data.TXT", "data.txt"}));
    // The 2048-byte and the 1-byte file give 3 KB in all.
    QCOMPARE(formMain->statBarPanelText(1), QString("3 KB"));
    // Adding clears the browser's selection.
    QCOMPARE(list->selectedCount(), 0);
    // The same selection again, and a file of a listed name from another folder.
    SelectRows(list, {"data.txt", "Data.TXT"});
    // The same two files again by the Insert key, then lain's data.txt by the tambah1 action: none
    // adds a row, so two remain.
    PressInMainWindow(Qt::Key_Insert);
    list->showFolder(vkz::shell::IdListFromPath(dir.filePath("lain")));
    SelectRows(list, {"data.txt"});
    formMain->tambah1->trigger();
    QCOMPARE(ListedNames().size(), 2);
    QCOMPARE(list->selectedCount(), 0);
  }

  void targetDialogConfirmsOnlyLocalFolders() {
    AddListEntry("a.vkz", "1 KB", "/tmp/a.vkz");
    PressInMainWindow(Qt::Key_N, Qt::ControlModifier);
    QVERIFY(targetDirectory->isVisible());
    QCOMPARE(targetDirectory->windowTitle(), QString("Pilih Direktori"));
    QCOMPARE(targetDirectory->Label1->text(), QString("Silakan pilih folder tujuan.."));
    QCOMPARE(targetDirectory->okeButt->text(), QString("Setuju"));
    QCOMPARE(targetDirectory->cancelButt->text(), QString("Batal"));
    QVERIFY(targetDirectory->targetTreeView->autoRefresh());
    vkz::browser::TShellTreeView* tree = targetDirectory->targetTreeView;
    // The virtual Computer node can be selected but is no folder, so the button stays disabled.
    QVERIFY(ClickNodePath(tree, {"Computer"}));
    // Polled, since the selection may arrive after the click's own events.
    QTRY_VERIFY(tree->selectedShellItem());
    QCOMPARE(tree->selectedShellItem()->parsingPath(), QString("Computer"));  // virtual: its plain name
    QVERIFY(!targetDirectory->okeButt->isEnabled());
    // Its root folder shows as / or as Root; either will do.
    QVERIFY(ClickNodePath(tree, {"Computer", "/"}) || ClickNodePath(tree, {"Computer", "Root"}));
    QTRY_VERIFY(targetDirectory->okeButt->isEnabled());
    // The dialog watches the selected folder.
    QCOMPARE(tree->watchedDirectory(), QString("/"));

    // Cancel: nothing runs, the main window is back.
    formMain->targetDir() = "unchanged";
    QTest::mouseClick(targetDirectory->cancelButt, Qt::LeftButton);
    QVERIFY(!targetDirectory->isVisible());
    QVERIFY(formMain->isEnabled());
    QCOMPARE(formMain->targetDir(), std::string("unchanged"));
    QCOMPARE(ListedNames(), QStringList({"a.vkz"}));

    // Shown again: the folder is still selected, the button starts disabled.
    const QString before = tree->selectedShellItem()->parsingPath();
    PressInMainWindow(Qt::Key_N, Qt::ControlModifier);
    QVERIFY(targetDirectory->isVisible());
    QCOMPARE(tree->selectedShellItem()->parsingPath(), before);
    QVERIFY(!targetDirectory->okeButt->isEnabled());
    // Closing it any other way gives the main window back too.
    targetDirectory->close();
    QVERIFY(formMain->isEnabled());
  }

  void targetDialogHasItsOuterSizeAndSizableBorder() {
    AddListEntry("a.vkz", "1 KB", "/tmp/a.vkz");
    PressInMainWindow(Qt::Key_N, Qt::ControlModifier);
    QVERIFY(targetDirectory->isVisible());
    // Non-zero frame margins show that a frame exists, so the outer size below includes it.
    QVERIFY(targetDirectory->windowHandle()->frameMargins() != QMargins());
    // 257 × 359 with the frame; polled, since the frame may settle after showing.
    QTRY_COMPARE(targetDirectory->frameGeometry().size(), QSize(257, 359));
    // A minimum size that differs from the maximum makes the border sizable.
    QVERIFY(targetDirectory->minimumSize() != targetDirectory->maximumSize());
    const Qt::WindowFlags hints = targetDirectory->windowFlags();
    // No system menu and no title-bar buttons.
    QVERIFY(!(hints & (Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                       Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint)));
    QCOMPARE(targetDirectory->Label1->pos(), QPoint(8, 8));
    QCOMPARE(targetDirectory->targetTreeView->geometry(), QRect(8, 32, 233, 233));
    QCOMPARE(targetDirectory->okeButt->geometry(), QRect(16, 280, 89, 25));
    QCOMPARE(targetDirectory->cancelButt->geometry(), QRect(144, 280, 91, 25));
    // Every control stays inside the client area.
    for (const QWidget* control :
         {static_cast<QWidget*>(targetDirectory->targetTreeView), static_cast<QWidget*>(targetDirectory->cancelButt)}) {
      QVERIFY(targetDirectory->rect().contains(control->geometry()));
    }
  }

  // A folder path longer than 255 characters is used whole.
  void longTargetFolderIsUsedWhole() {
    const QString deep = longBase_->path() + "/" + longChain_.mid(1).join('/');
    // Checked so that the test really crosses 255 characters.
    QVERIFY(deep.size() > 255);
    // The listed archive does not exist, so the run ends in an error box; only the folder it used
    // is checked.
    AddListEntry("kosong.vkz", "1 KB", longBase_->filePath("tidak-ada.vkz"));
    PressInMainWindow(Qt::Key_N, Qt::ControlModifier);
    // The walk passes the base folder, then the two long names.
    QVERIFY(ClickNodePath(targetDirectory->targetTreeView, longChain_));
    QTRY_VERIFY(targetDirectory->okeButt->isEnabled());
    DialogScript dialogs;
    dialogs.press(QMessageBox::Ok);  // the missing archive's error
    QTest::mouseClick(targetDirectory->okeButt, Qt::LeftButton);
    // targetDir holds the whole deep path, not one cut at 255 characters.
    QCOMPARE(formMain->targetDir(), deep.toStdString());
    QCOMPARE(dialogs.boxes.at(0).icon, QMessageBox::Critical);
    // After the failure the main window is enabled again.
    QVERIFY(formMain->isEnabled());
  }

  // A file gone after it was listed: the error box, and every entry stays
  // since none was packed; no archive is left behind.
  void failingCompressionKeepsTheList() {
    QTemporaryDir dir;
    WriteFile(dir.filePath("a.txt"), 10);
    WriteFile(dir.filePath("b.txt"), 10);
    AddListEntry("a.txt", "1 KB", dir.filePath("a.txt"));
    AddListEntry("b.txt", "1 KB", dir.filePath("b.txt"));
    formMain->updateTotalSize();
    // b.txt goes after it was listed and after the total was taken.
    QVERIFY(QFile::remove(dir.filePath("b.txt")));
    DialogScript dialogs;
    // The save dialog is given dir/arsip, then Ok answers the error box.
    dialogs.saveAs(dir.filePath("arsip")).press(QMessageBox::Ok);
    PressInMainWindow(Qt::Key_M, Qt::ControlModifier);
    QCOMPARE(dialogs.unexpected, 0);
    QCOMPARE(dialogs.boxes.size(), size_t{1});
    QCOMPARE(dialogs.boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(dialogs.boxes[0].title, QString("Kompresi Vorkel"));
    // The box names the missing file; its text is printed when it does not.
    QVERIFY2(dialogs.boxes[0].text.contains(dir.filePath("b.txt")), qPrintable(dialogs.boxes[0].text));
    QCOMPARE(ListedNames(), QStringList({"a.txt", "b.txt"}));
    // Nothing but a.txt is in the folder, so no archive was left.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"a.txt"}));
    QVERIFY(formMain->isEnabled());
  }

  // A damaged archive second in the list: the first is unpacked and leaves
  // the list; the damaged one and those after it stay.
  void failingExtractionKeepsTheRest() {
    QTemporaryDir dir;
    WriteFile(dir.filePath("isi.txt"), 3000);
    AddListEntry("isi.txt", "3 KB", dir.filePath("isi.txt"));
    formMain->updateTotalSize();
    {
      DialogScript dialogs;
      // Packing isi.txt as baik gives baik.vkz, the file copied next.
      dialogs.saveAs(dir.filePath("baik")).press(QMessageBox::Ok);
      PressInMainWindow(Qt::Key_M, Qt::ControlModifier);
      QCOMPARE(dialogs.unexpected, 0);
    }
    // lagi.vkz is a good copy; rusak.vkz is 20 bytes of 0xFF, which extraction reports as an
    // error.
    QFile::copy(dir.filePath("baik.vkz"), dir.filePath("lagi.vkz"));
    QFile damaged(dir.filePath("rusak.vkz"));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray(20, '\xff'));
    damaged.close();
    for (const char* name : {"baik.vkz", "rusak.vkz", "lagi.vkz"}) AddListEntry(name, "1 KB", dir.filePath(name));
    QVERIFY(QDir(dir.path()).mkdir("keluar"));
    // isi.txt is removed, so the only copy afterwards is the one unpacked into keluar.
    QVERIFY(QFile::remove(dir.filePath("isi.txt")));
    // All three names end in .vkz, so the target dialog opens with no question.
    PressInMainWindow(Qt::Key_N, Qt::ControlModifier);
    QVERIFY(targetDirectory->isVisible());
    // The folder is set directly and the click handler called, in place of mouse clicks along the
    // tree.
    targetDirectory->targetTreeView->showFolder(vkz::shell::IdListFromPath(dir.filePath("keluar")));
    targetDirectory->targetTreeViewClick();
    QVERIFY(targetDirectory->okeButt->isEnabled());
    DialogScript dialogs;
    // One Ok, for the damaged archive's error.
    dialogs.press(QMessageBox::Ok);
    QTest::mouseClick(targetDirectory->okeButt, Qt::LeftButton);
    QCOMPARE(dialogs.unexpected, 0);
    QCOMPARE(dialogs.boxes.at(0).icon, QMessageBox::Critical);
    // baik.vkz was unpacked and left the list; rusak.vkz and lagi.vkz stay at 1 KB each, 2 KB in
    // all.
    QCOMPARE(ListedNames(), QStringList({"rusak.vkz", "lagi.vkz"}));
    QCOMPARE(formMain->statBarPanelText(1), QString("2 KB"));
    // The unpacked file has the original 3000 bytes.
    QCOMPARE(QFileInfo(dir.filePath("keluar/isi.txt")).size(), 3000);
  }

 private:
  // Made in initTestCase and kept until the test object goes, so the long folder lasts through
  // every test.
  std::unique_ptr<QTemporaryDir> longBase_;
  QStringList longChain_;
};

}  // namespace vkz::test

// main with the temporary home, the application object and PrepareApplication, then QTest runs
// every private slot above as a test.
VKZ_WINDOW_TEST_MAIN(vkz::test::CommandsTest)

#include "commands_test.moc"
