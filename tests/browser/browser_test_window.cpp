// A bare window with the three views placed as in the main window, for
// looking at them. Arguments: [folder to show] [--popup] [--shot file.png];
// --popup opens the combo's list; with --shot the window grabs the screen
// once it has drawn and quits.
#include "platform/shell/shell_folder.h"
#include "ui/browser/browser_setup.h"
#include "ui/browser/t_shell_combo_box.h"
#include "ui/browser/t_shell_list_view.h"
#include "ui/browser/t_shell_tree_view.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

using namespace vkz;
using namespace vkz::browser;

// --shot is taken only when a file name follows it. The name is removed before the flag, because
// removing the flag first would shift the name down into its index. With ["dir", "--shot",
// "x.png"], at is 1: "x.png" is taken, then "--shot" is removed, which leaves ["dir"].
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  SetUpShellBrowser();
  QStringList args = app.arguments().mid(1);
  QString shot;
  if (const qsizetype at = args.indexOf(QStringLiteral("--shot")); at >= 0 && at + 1 < args.size()) {
    shot = args.takeAt(at + 1);
    args.removeAt(at);
  }

  // removeAll drops every "--popup", so none of them is later read as the folder to show.
  const bool popup = args.removeAll(QStringLiteral("--popup")) > 0;

  QWidget window;
  window.setWindowTitle(QStringLiteral("Browser views"));
  window.resize(689, 370);
  auto* treeLabel = new QLabel(QStringLiteral("Pohon Direktori"), &window);
  treeLabel->move(10, 88);
  auto* listLabel = new QLabel(QStringLiteral("Arsip dalam Direktori"), &window);
  listLabel->move(234, 88);
  auto* combo = new TShellComboBox(&window);
  combo->setGeometry(8, 104, 221, 22);
  combo->setMaxVisibleItems(8);
  auto* tree = new TShellTreeView(&window);
  tree->setGeometry(8, 130, 221, 221);
  tree->setChangeDelay(50);
  auto* list = new TShellListView(&window);
  list->setGeometry(232, 104, 449, 249);
  // Combo to tree and list, then tree to list: the same links the views test sets up, so a move in
  // any one view reaches the other two.
  combo->setShellTreeView(tree);
  combo->setShellListView(list);
  tree->setShellListView(list);
  auto* refresh = new QToolButton(&window);
  refresh->setText(QStringLiteral("Segarkan "));
  refresh->setAutoRaise(true);
  refresh->setGeometry(460, 82, 111, 22);
  QObject::connect(refresh, &QToolButton::clicked, list, &TShellListView::refButtClick);
  auto* up = new QToolButton(&window);
  up->setText(QStringLiteral("Kembali ke atas"));
  up->setAutoRaise(true);
  up->setGeometry(570, 82, 111, 22);
  QObject::connect(up, &QToolButton::clicked, list, &TShellListView::upButtSpClick);

  // Only the first remaining argument is used as the folder; any others are ignored.
  if (!args.isEmpty()) list->showFolder(shell::IdListFromPath(args.first()));
  window.show();
  // The popup opens half a second after show(). With combo as the context object, the timer does
  // nothing if the combo is gone.
  if (popup) QTimer::singleShot(500, combo, &QComboBox::showPopup);
  if (!shot.isEmpty()) {
    // The 1.5 s wait gives the window time to draw. grabWindow(0) grabs the whole screen, not only
    // this window. The lambda holds window and app by reference, which is sound because both
    // outlive app.exec().
    QTimer::singleShot(1500, &app, [&] {
      window.screen()->grabWindow(0).save(shot);
      app.quit();
    });
  }
  return app.exec();
}
