#pragma once
// The target-folder dialog, targetDirectory: the user picks the folder that
// archives are extracted into. It is shown without a modal loop and keeps the
// main window disabled itself while it is visible.
#include <QWidget>

class QLabel;
class QPushButton;
class QTreeWidgetItem;

namespace vkz {
class TShellTreeView;
}

namespace vkz::ui {

class TtargetDirectory : public QWidget {
  Q_OBJECT

 public:
  TtargetDirectory();

  // The outer size as designed; the frame belongs to the window manager.
  static constexpr QSize kOuterSize{257, 359};

  QLabel* Label1 = nullptr;
  TShellTreeView* targetTreeView = nullptr;
  QPushButton* okeButt = nullptr;
  QPushButton* cancelButt = nullptr;

 public slots:
  void targetTreeViewClick();
  void targetTreeViewChange();
  void okeButtClick();
  void cancelButtClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormCreate();
  void FormShow();
  void FormHide();
  void FormClose();
  void ApplyConfirmRule();
};

}  // namespace vkz::ui
