#pragma once
// The target-folder dialog, targetDirectory: the user picks the folder that
// archives are extracted into. It is shown without a modal loop and keeps the
// main window disabled itself while it is visible; the folder confirmed goes
// out as folderChosen. Its keys are a dialog's: Enter presses the focused
// button, or "Setuju" while it is enabled; Esc is "Batal".
#include <QWidget>

class QLabel;
class QPushButton;
class QTreeWidgetItem;

namespace vkz::browser {
class TShellTreeView;
}

namespace vkz::ui {

class TtargetDirectory : public QWidget {
  Q_OBJECT

 public:
  explicit TtargetDirectory(QWidget* mainWindow);

  // The outer size as designed; the frame belongs to the window manager.
  static constexpr QSize kOuterSize{257, 359};

  QLabel* Label1 = nullptr;
  browser::TShellTreeView* targetTreeView = nullptr;
  QPushButton* okeButt = nullptr;
  QPushButton* cancelButt = nullptr;

 public slots:
  void targetTreeViewClick();
  void targetTreeViewChange();
  void okeButtClick();
  void cancelButtClick();

 signals:
  // The folder to extract into, as the shell names it, once the dialog has
  // closed.
  void folderChosen(const QString& folder);

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FormCreate();
  void FormShow();
  void ApplyConfirmRule();
};

}  // namespace vkz::ui
