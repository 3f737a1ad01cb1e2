// The About and manual windows: their content, and how they and the
// target-folder dialog hold or leave the main window while they are shown.
#include <QAction>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "support/qt/window_driver.h"
#include "support/qt/window_test_main.h"
#include "ui/support/vorkel_application.h"
#include "ui/widgets/drag_memo.h"
#include "ui/widgets/list_pack_view.h"
#include "ui/windows/bantuan.h"
#include "ui/windows/main_window.h"
#include "ui/windows/target_directory.h"
#include "ui/windows/tentang_vorkel.h"
#include "ui/windows/windows.h"

namespace vkz::test {

using namespace vkz::ui;

// QtTest runs these private slots in the order they are declared. Several tests leave About or the
// manual shown and rely on cleanup's reset to put the windows back before the next test starts.
class SecondaryWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  // If this check fails, QtTest runs none of the test functions, because every test needs the four
  // program windows.
  void initTestCase() { QVERIFY(StartProgramWindows()); }
  void cleanupTestCase() { DestroyWindows(); }

  // Runs after every test function and after every data row, so a reset that fails marks the test
  // that just ran as failed.
  void cleanup() { QVERIFY(ResetProgramWindows()); }

  // Inspects About without showing it. Every value is compared exactly, so a change to the form
  // has to be made here as well.
  void aboutWindowContent() {
    QCOMPARE(Tentang->windowTitle(), QString("Tentang Kompresi Vorkel"));
    QCOMPARE(Tentang->size(), QSize(395, 177));
    // When the minimum size equals the maximum size, the user cannot resize the window.
    QCOMPARE(Tentang->minimumSize(), Tentang->maximumSize());
    // The four hints are OR-ed into one mask. The AND is zero only if none of them is set, so
    // About shows no title-bar buttons at all.
    QVERIFY(!(Tentang->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint |
                                        Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(Tentang->logoVorkel->geometry(), QRect(11, 16, 128, 128));
    // The pixmap is the same size as the label, so the logo is drawn unscaled.
    QCOMPARE(Tentang->logoVorkel->pixmap().size(), QSize(128, 128));
    QCOMPARE(Tentang->Label1->text(), QString("Kompresi Vorkel"));
    QCOMPARE(Tentang->Label1->font().family(), QString("Trebuchet MS"));
    QVERIFY(Tentang->Label1->font().bold());
    QCOMPARE(Tentang->Label1->font().pixelSize(), 19);
    QCOMPARE(Tentang->Label3->text(), QString("versi 1.0"));
    QCOMPARE(Tentang->Label8->text(), QString("Oleh:"));
    QCOMPARE(Tentang->tutupOK->text(), QString("OK"));
    // The right edge of OK is at 313+75-1 = 387, which is inside the 395-pixel width.
    QCOMPARE(Tentang->tutupOK->geometry(), QRect(313, 148, 75, 25));
    // Credit lines fit between their column and the next, or the window edge.
    for (QLabel* label : {Tentang->Label4, Tentang->Label5}) {
      QVERIFY(!label->text().isEmpty());
      // QRect::right() is x+width-1, so the strict < means the label ends before Label6's first
      // column. For example, a label at x 150 that is 100 wide ends at 249, so Label6 must start
      // at 250 or later.
      QVERIFY(label->geometry().right() < Tentang->Label6->x());
    }
    for (QLabel* label : {Tentang->Label6, Tentang->Label7}) {
      QVERIFY(!label->text().isEmpty());
      // right() < width() keeps the second-column credits inside the client area.
      QVERIFY(label->geometry().right() < Tentang->width());
    }
  }

  // Opens About the way the menu does, then closes it with a real mouse click on OK, not by
  // calling hide().
  void aboutDisablesTheMainWindowAndOkGivesItBack() {
    formMain->About1->trigger();
    QVERIFY(Tentang->isVisible());
    QVERIFY(!formMain->isEnabled());
    QVERIFY(BecomesActive(Tentang));
    // QCOMPARE needs both arguments to have the same type, so the button is cast to the QWidget*
    // that focusWidget() returns.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Tentang->tutupOK));

    QTest::mouseClick(Tentang->tutupOK, Qt::LeftButton);
    QVERIFY(!Tentang->isVisible());
    QVERIFY(formMain->isEnabled());
    QVERIFY(BecomesActive(formMain));
  }

  // While About is shown, F1 and Insert must reach neither action and must not open the manual.
  void mainWindowTakesNoShortcutWhileAboutIsShown() {
    formMain->About1->trigger();
    QVERIFY(BecomesActive(Tentang));
    // The spies are created after About is active, so they count only the key clicks below.
    QSignalSpy manual(formMain->Manual1, &QAction::triggered);
    QSignalSpy add(formMain->tambah1, &QAction::triggered);
    // F1 is sent to About itself and also straight to the disabled main window and its list.
    QTest::keyClick(Tentang, Qt::Key_F1);
    QTest::keyClick(formMain, Qt::Key_F1);
    QTest::keyClick(formMain->listPack, Qt::Key_Insert);
    QCOMPARE(manual.count(), 0);
    QCOMPARE(add.count(), 0);
    QVERIFY(!formPedoman->isVisible());
  }

  // About and the target-folder dialog hold the main window alike.
  void everyWayOfHidingASecondaryWindowGivesTheMainWindowBack_data() {
    QTest::addColumn<bool>("about");
    QTest::addColumn<bool>("closed");
    // clang-format off
    QTest::newRow("About, closed") << true << true;
    QTest::newRow("About, hidden") << true << false;
    QTest::newRow("target folder, closed") << false << true;
    QTest::newRow("target folder, hidden") << false << false;
    // clang-format on
  }
  void everyWayOfHidingASecondaryWindowGivesTheMainWindowBack() {
    QFETCH(bool, about);
    QFETCH(bool, closed);
    // The two windows have different classes, so both branches of the conditional are cast to the
    // common QWidget*.
    QWidget* window = about ? static_cast<QWidget*>(Tentang) : static_cast<QWidget*>(targetDirectory);
    // Shows the window directly rather than through the About action, so the main window must be
    // disabled by the showing itself.
    ShowWindow(window);
    QVERIFY(!formMain->isEnabled());
    QVERIFY(BecomesActive(window));
    if (closed) {
      window->close();
    } else {
      window->hide();
    }
    QVERIFY(!window->isVisible());
    QVERIFY(formMain->isEnabled());
    // The main window must be visible again as well as enabled, not left hidden behind the closed
    // window.
    QVERIFY(formMain->isVisible());
    QVERIFY(BecomesActive(formMain));
  }

  // A second trigger must reuse the existing About window. The class name is given in full, with
  // its namespace.
  void aboutOpenedTwiceIsOneWindow() {
    formMain->About1->trigger();
    formMain->About1->trigger();
    QCOMPARE(TopLevelCount("vkz::ui::TTentang"), 1);
    QVERIFY(!formMain->isEnabled());
  }

  // The manual is not modal: after F1 the main window stays enabled.
  void manualLeavesTheMainWindowUsable() {
    QTest::keyClick(formMain, Qt::Key_F1);
    QVERIFY(formPedoman->isVisible());
    QVERIFY(formMain->isEnabled());
    QVERIFY(BecomesActive(formPedoman));

    // Back in the main window, its shortcuts still work.
    ShowWindow(formMain);
    QVERIFY(BecomesActive(formMain));
    QSignalSpy add(formMain->tambah1, &QAction::triggered);
    QTest::keyClick(formMain->listPack, Qt::Key_Insert);
    QCOMPARE(add.count(), 1);
  }

  // Moves the manual by (40, 30) before pressing F1 again. An unchanged position afterwards shows
  // the same window was raised, not rebuilt or placed anew.
  void secondF1OnlyRaisesTheManual() {
    QTest::keyClick(formMain, Qt::Key_F1);
    QVERIFY(BecomesActive(formPedoman));
    const QPoint placed(formPedoman->pos() + QPoint(40, 30));
    formPedoman->move(placed);
    ShowWindow(formMain);
    QVERIFY(BecomesActive(formMain));

    QTest::keyClick(formMain, Qt::Key_F1);
    QVERIFY(BecomesActive(formPedoman));
    QCOMPARE(TopLevelCount("vkz::ui::TformPedoman"), 1);
    QCOMPARE(formPedoman->pos(), placed);
    QVERIFY(formMain->isEnabled());
  }

  // BitBtn1 is the "Tutup" button. Clicking it hides the manual and leaves the main window
  // enabled.
  void tutupHidesTheManual() {
    ShowWindow(formPedoman);
    QTest::mouseClick(formPedoman->BitBtn1, Qt::LeftButton);
    QVERIFY(!formPedoman->isVisible());
    QVERIFY(formMain->isEnabled());
  }

  void manualWindowContent() {
    QCOMPARE(formPedoman->windowTitle(), QString("Pedoman Penggunaan"));
    QCOMPARE(formPedoman->size(), QSize(339, 327));
    QCOMPARE(formPedoman->minimumSize(), formPedoman->maximumSize());
    QCOMPARE(formPedoman->Memo1->geometry(), QRect(68, 18, 247, 257));
    QCOMPARE(formPedoman->BitBtn1->geometry(), QRect(126, 291, 75, 25));
    QCOMPARE(formPedoman->BitBtn1->text(), QString("Tutup"));
    QVERIFY(!formPedoman->BitBtn1->icon().isNull());
    QVERIFY(formPedoman->Memo1->isReadOnly());
    QCOMPARE(formPedoman->Memo1->font().family(), QString("Trebuchet MS"));
    QCOMPARE(formPedoman->Memo1->font().pixelSize(), 11);
    QCOMPARE(formPedoman->Memo1->frameShape(), QFrame::NoFrame);
  }

  // The expected text is compared line by line and character by character. The trailing spaces on
  // several lines and the one empty line between the two sections are part of it.
  void manualTextLineByLine() {
    const QStringList expected{
        "Pemampatan Arsip :",
        "1. Masukkan arsip yang akan dimampatkan ke ",
        "    dalam daftar \"arsip yang akan diproses\" ",
        "    dengan menggunakan tombol tambah",
        "2. Klik tombol \"Mampatkan\"",
        "3. Tentukan alamat direktori tempat menyimpan ",
        "    arsip VKZ (arsip yang telah dimampatkan)",
        "",
        "Penirmampatan Arsip :",
        "1. Masukkan arsip yang akan dinirmampatkan ke ",
        "    dalam daftar \"arsip yang akan diproses\" ",
        "    dengan menggunakan tombol tambah",
        "2. Klik tombol \"Nirmampatkan\"",
        "3. Tentukan alamat direktori tempat menyimpan",
        "    arsip-arsip hasil penirmampatan",
    };
    // A trailing newline in the memo would add a final empty string to the split and fail this
    // comparison.
    QCOMPARE(formPedoman->Memo1->toPlainText().split('\n'), expected);
  }

  // Checks that no line wraps at the memo's 247-pixel width in its font.
  void manualLinesFitWithoutWrapping() {
    // Every line of the text is one line on the screen.
    DragMemo* memo = formPedoman->Memo1;
    ShowWindow(formPedoman);
    // Waits until the window is exposed so the document has been laid out at the memo's real width
    // before line counts are read.
    QVERIFY(QTest::qWaitForWindowExposed(formPedoman));
    const QTextDocument* document = memo->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
      // The block's text is the failure message, so a failure names the line that wrapped.
      QVERIFY2(block.layout()->lineCount() == 1, qPrintable(block.text()));
    }
  }

  // Replaces the drag runner with a lambda, so no real drag loop runs. The lambda records the
  // payload under kDragType and reports the drag as ignored.
  void pressOnTheManualTextStartsADrag() {
    DragMemo* memo = formPedoman->Memo1;
    ShowWindow(formPedoman);
    QVERIFY(QTest::qWaitForWindowExposed(formPedoman));
    QStringList dragged;
    memo->SetDragRunner([&](QDrag& drag) {
      dragged << QString::fromUtf8(drag.mimeData()->data(DragMemo::kDragType));
      return Qt::IgnoreAction;
    });
    // The caret position is taken before the press, to show that the press started a drag instead
    // of placing the cursor.
    const int caretBefore = memo->textCursor().position();
    QTest::mousePress(memo->viewport(), Qt::LeftButton, {}, QPoint(60, 40));
    QTest::mouseRelease(memo->viewport(), Qt::LeftButton, {}, QPoint(60, 40));
    QCOMPARE(dragged, QStringList({"Memo1"}));
    QCOMPARE(memo->textCursor().position(), caretBefore);
    QVERIFY(!memo->textCursor().hasSelection());
  }

  // Each icon pixmap must be the style's large icon size and must not be stretched to fit its
  // label. The labels are 35x33 and 37x35, so any scaling would be visible.
  void boxIconsShowOneImageUnscaled() {
    const int iconSize = formPedoman->style()->pixelMetric(QStyle::PM_LargeIconSize);
    QCOMPARE(formPedoman->Image1->geometry(), QRect(22, 20, 35, 33));
    QCOMPARE(formPedoman->Image2->geometry(), QRect(20, 150, 37, 35));
    for (QLabel* image : {formPedoman->Image1, formPedoman->Image2}) {
      QCOMPARE(image->pixmap().size(), QSize(iconSize, iconSize));
      QVERIFY(!image->hasScaledContents());
    }
  }
};

}  // namespace vkz::test

VKZ_WINDOW_TEST_MAIN(vkz::test::SecondaryWindowsTest)

#include "secondary_windows_test.moc"
