// The main window's menu bar, MainMenu1.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "ui/windows/main_window.h"

namespace vkz::ui {
namespace {

QAction* Item(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut = {}) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(QString::fromLatin1(name));
  action->setShortcut(shortcut);
  return action;
}

QAction* Separator(QMenu* menu, const char* name) {
  QAction* action = menu->addSeparator();
  action->setObjectName(QString::fromLatin1(name));
  return action;
}

}  // namespace

// The shortcuts belong to the window: they act wherever the focus is inside
// it, and not while it is disabled.
void TformMain::CreateMenu() {
  MainMenu1 = new QMenuBar(this);
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  setMenuBar(MainMenu1);

  menufile = MainMenu1->addMenu(QStringLiteral("Arsip"));
  menufile->setObjectName(QStringLiteral("menufile"));
  menufile->menuAction()->setObjectName(QStringLiteral("menufile"));
  // Ctrl+A belongs to this menu and runs no command: the key does nothing
  // anywhere in the window.
  menufile->menuAction()->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  Create1 = Item(menufile, "Create1", QStringLiteral("Mampatkan..."), QKeySequence(Qt::CTRL | Qt::Key_M));
  Extract1 = Item(menufile, "Extract1", QStringLiteral("Nirmampatkan..."), QKeySequence(Qt::CTRL | Qt::Key_N));
  N1 = Separator(menufile, "N1");
  tambah1 = Item(menufile, "tambah1", QStringLiteral("Tambah"), QKeySequence(Qt::Key_Insert));
  Hapus1 = Item(menufile, "Hapus1", QStringLiteral("Hapus"), QKeySequence(Qt::Key_Delete));
  N3 = Separator(menufile, "N3");
  Exit1 = Item(menufile, "Exit1", QStringLiteral("Keluar"));

  menuHelp = MainMenu1->addMenu(QStringLiteral("Bantuan"));
  menuHelp->setObjectName(QStringLiteral("menuHelp"));
  menuHelp->menuAction()->setObjectName(QStringLiteral("menuHelp"));
  Manual1 = Item(menuHelp, "Manual1", QStringLiteral("Pedoman"), QKeySequence(Qt::Key_F1));
  N2 = Separator(menuHelp, "N2");
  About1 = Item(menuHelp, "About1", QStringLiteral("Tentang Kompresi Vorkel..."));

  // The menu item and the button of the compress command share one handler.
  connect(Create1, &QAction::triggered, this, &TformMain::spbtnCreateClick);
  connect(Extract1, &QAction::triggered, this, &TformMain::Extract1Click);
  connect(tambah1, &QAction::triggered, this, &TformMain::tambah1Click);
  connect(Hapus1, &QAction::triggered, this, &TformMain::Hapus1Click);
  connect(Exit1, &QAction::triggered, this, &TformMain::Exit1Click);
  connect(Manual1, &QAction::triggered, this, &TformMain::Manual1Click);
  connect(About1, &QAction::triggered, this, &TformMain::About1Click);
}

}  // namespace vkz::ui
