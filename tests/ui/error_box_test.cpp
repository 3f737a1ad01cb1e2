// The error box: every exception that escapes an event handler is shown in
// one place, and the program keeps running.
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "archive/error_texts.h"
#include "core/errors.h"
#include "support/qt/dialog_script.h"
#include "support/qt/window_test_main.h"
#include "ui/browser/shown_errors.h"
#include "ui/support/vorkel_application.h"
#include "ui/windows/error_box.h"
#include "ui/windows/windows.h"

namespace vkz::test {

using namespace vkz::ui;

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows that its
// namesake reads with QFETCH.
class ErrorBoxTest : public QObject {
  Q_OBJECT

 private slots:
  // The rows follow one rule: text whose last character sorts after the full stop gets one
  // appended, and other text stays as it is. For example, '/' (0x2F) comes after '.' (0x2E) and
  // gets one, while '-' (0x2D) comes before it and does not; empty text stays empty.
  void fullStopAfterACharacterThatSortsAfterIt_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    // clang-format off
    QTest::newRow("letter") << "Integer overflow" << "Integer overflow.";
    QTest::newRow("digit") << "Error code $5" << "Error code $5.";
    QTest::newRow("double quote, before it") << "Cannot open file \"a.vkz\"" << "Cannot open file \"a.vkz\"";
    QTest::newRow("slash, just after the full stop") << "/home/" << "/home/.";
    QTest::newRow("question mark") << "Lanjutkan?" << "Lanjutkan?.";
    QTest::newRow("non-ASCII letter") << QString::fromUtf8("Berkas café") << QString::fromUtf8("Berkas café.");
    QTest::newRow("full stop") << "Stream read error." << "Stream read error.";
    QTest::newRow("hyphen, just before it") << "a-" << "a-";
    QTest::newRow("closing parenthesis") << "(rusak)" << "(rusak)";
    QTest::newRow("exclamation mark") << "Gagal!" << "Gagal!";
    QTest::newRow("space") << "Gagal " << "Gagal ";
    QTest::newRow("line break") << "Gagal\n" << "Gagal\n";
    QTest::newRow("empty") << "" << "";
    // clang-format on
  }
  void fullStopAfterACharacterThatSortsAfterIt() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    // ErrorBoxText works on std::string, so each row goes through toStdString and fromStdString,
    // and the non-ASCII row travels as UTF-8 bytes.
    QCOMPARE(QString::fromStdString(vkz::ErrorBoxText(text.toStdString())), shown);
  }

  void errorInAHandlerIsShownInTheErrorBox() {
    // Every message box shown while the script lives is recorded in boxes, and Ok is its answer,
    // so the click returns without waiting on a person.
    DialogScript dialogs(QMessageBox::Ok);
    QPushButton button;
    connect(&button, &QPushButton::clicked, [] {
      // The full stop inside the message stays as it is; only the end, "directory", gets one
      // appended, as the expected text shows.
      vkz::browser::ShowingErrors([] { throw vkz::VkzError("Cannot open file \"a.vkz\". No such file or directory"); });
    });
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(dialogs.boxes.size(), size_t{1});
    const SeenBox& box = dialogs.boxes.front();
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.title, QString("Kompresi Vorkel"));
    QCOMPARE(box.text, QString("Cannot open file \"a.vkz\". No such file or directory."));
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

    // The program goes on: the next click is handled, and fails again.
    QTest::mouseClick(&button, Qt::LeftButton);
    // A second box appears, so the first exception left nothing behind that stops later handlers
    // from running or their errors from being shown.
    QCOMPARE(dialogs.boxes.size(), size_t{2});
  }

  // The kind picks what is thrown: 0 a std::runtime_error, 1 std::bad_alloc, 2 an int, which
  // derives from no standard exception.
  void everyKindOfErrorReachesTheBox_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    // clang-format off
    QTest::newRow("runtime error") << 0 << "Stream write error.";
    QTest::newRow("out of memory") << 1 << "Out of memory.";
    QTest::newRow("not a standard exception") << 2 << "Unknown error.";
    // clang-format on
  }
  void everyKindOfErrorReachesTheBox() {
    QFETCH(int, kind);
    QFETCH(QString, text);
    DialogScript dialogs(QMessageBox::Ok);
    QPushButton button;
    connect(&button, &QPushButton::clicked, [kind] {
      vkz::browser::ShowingErrors([kind] {
        if (kind == 0) throw std::runtime_error("Stream write error");
        if (kind == 1) throw std::bad_alloc();
        throw 42;
      });
    });
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(dialogs.boxes.size(), size_t{1});
    QCOMPARE(dialogs.boxes.front().text, text);
  }

  // The error is thrown from a zero-delay timer inside exec(). The 20 ms timer can only set later
  // and end the loop with 7 if that loop went on after the exception was shown.
  void eventLoopKeepsRunningAfterAnError() {
    DialogScript dialogs(QMessageBox::Ok);
    bool later = false;
    QTimer::singleShot(0, [] { vkz::browser::ShowingErrors([] { throw vkz::VkzError(vkz::kIntegerOverflow); }); });
    QTimer::singleShot(20, [&] {
      later = true;
      QCoreApplication::exit(7);
    });
    QCOMPARE(QCoreApplication::exec(), 7);
    QVERIFY(later);
    QCOMPARE(dialogs.boxes.size(), size_t{1});
    QCOMPARE(dialogs.boxes.front().text, QString("Integer overflow."));
  }
};

}  // namespace vkz::test

VKZ_WINDOW_TEST_MAIN(vkz::test::ErrorBoxTest)

#include "error_box_test.moc"
