#include "ui/windows/target_directory.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include "platform/shell/drive_path.h"
#include "ui/browser/object_types.h"
#include "ui/browser/t_shell_tree_view.h"
#include "ui/support/fonts.h"
#include "ui/support/outer_size.h"
#include "ui/support/uncovered_redraw.h"
#include "ui/widgets/placed_label.h"
#include "ui/windows/main_window_blocker.h"
#include "ui/windows/windows.h"

namespace vkz::ui {
namespace {

QPushButton* Button(QWidget* parent, const char* name, const QString& caption, QRect geometry) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(geometry);
  return button;
}

// A tree of folders only, not linked to any other view, that watches its
// selected folder.
browser::TShellTreeView* FolderTree(QWidget* parent) {
  auto* tree = new browser::TShellTreeView(parent);
  tree->setObjectName(QStringLiteral("targetTreeView"));
  tree->setGeometry(8, 32, 233, 233);
  tree->setObjectTypes(browser::otFolders);
  tree->setRoot(QStringLiteral("rfDesktop"));
  tree->setIndentation(19);
  tree->setRightClickSelect(true);
  tree->setShowRoot(false);
  tree->setChangeDelay(0);
  tree->setAutoRefresh(true);
  return tree;
}

}  // namespace

TtargetDirectory::TtargetDirectory(QWidget* mainWindow) {
  setObjectName(QStringLiteral("targetDirectory"));
  setWindowTitle(QStringLiteral("Pilih Direktori"));
  // A resizable border, no title-bar buttons and no system menu.
  SetTitleBarWithoutButtons(this, Border::Sizable);
  setFont(WindowFont());
  // The designed size is where the user starts from; the border is sizable.
  (new OuterSize(this, kOuterSize, OuterSize::Border::Sizable))->Apply();

  Label1 = PlacedLabel(this, "Label1", QStringLiteral("Silakan pilih folder tujuan.."), QPoint(8, 8));
  targetTreeView = FolderTree(this);
  okeButt = Button(this, "okeButt", QStringLiteral("Setuju"), QRect(16, 280, 89, 25));
  cancelButt = Button(this, "cancelButt", QStringLiteral("Batal"), QRect(144, 280, 91, 25));
  setTabOrder(targetTreeView, okeButt);
  setTabOrder(okeButt, cancelButt);

  connect(targetTreeView, &QTreeWidget::itemClicked, this, &TtargetDirectory::targetTreeViewClick);
  connect(targetTreeView, &browser::TShellTreeView::changed, this, &TtargetDirectory::targetTreeViewChange);
  connect(okeButt, &QPushButton::clicked, this, &TtargetDirectory::okeButtClick);
  connect(cancelButt, &QPushButton::clicked, this, &TtargetDirectory::cancelButtClick);
  new MainWindowBlocker(this, mainWindow);
  new UncoveredRedraw(this, mainWindow);
  FormCreate();
}

void TtargetDirectory::FormCreate() { FormShow(); }

// The confirm button starts disabled each time, even with a usable folder
// still selected from the last use.
void TtargetDirectory::FormShow() {
  okeButt->setEnabled(false);
  okeButt->setDefault(false);
}

void TtargetDirectory::targetTreeViewClick() { ApplyConfirmRule(); }

void TtargetDirectory::targetTreeViewChange() { ApplyConfirmRule(); }

// Only a folder on a local file system can take the files: not a virtual
// folder, not a network path.
void TtargetDirectory::ApplyConfirmRule() {
  const auto item = targetTreeView->selectedShellItem();
  const bool usable = item && shell::IsDrivePath(item->parsingPath());
  okeButt->setEnabled(usable);
  okeButt->setDefault(usable);
}

// The whole path: a shortened one would name another folder.
void TtargetDirectory::okeButtClick() {
  const auto item = targetTreeView->selectedShellItem();
  if (!item) return;
  const QString folder = item->parsingPath();
  close();
  DrawWhatTheDialogUncovered(this);
  emit folderChosen(folder);
}

void TtargetDirectory::cancelButtClick() { close(); }

// Restored after the window manager minimized it, the dialog keeps its
// confirm button as the user left it.
void TtargetDirectory::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

// A button that has the focus takes Enter itself; the window is no dialog
// of the toolkit's, so the rest is done here. What the tree does not use
// comes up to the window.
void TtargetDirectory::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (event->modifiers() & ~Qt::KeypadModifier) {
    QWidget::keyPressEvent(event);
  } else if (enter) {
    auto* focused = qobject_cast<QPushButton*>(focusWidget());
    QPushButton* button = focused && focused->isEnabled() ? focused : okeButt;
    if (button->isEnabled()) button->click();
  } else if (event->key() == Qt::Key_Escape) {
    cancelButt->click();
  } else {
    QWidget::keyPressEvent(event);
  }
}

}  // namespace vkz::ui
