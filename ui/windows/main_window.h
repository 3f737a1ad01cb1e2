#pragma once
// The main window: the folder browser, the list of files to process, the two
// command buttons, the menu and the progress display.
#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>

#include "ui/widgets/progress_display.h"

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QProgressBar;
class QStatusBar;
class QToolButton;

namespace vkz {
class RunState;
class FileSystem;
class Clock;
}  // namespace vkz

namespace vkz::browser {
class TShellComboBox;
class TShellListView;
class TShellTreeView;
}  // namespace vkz::browser

namespace vkz::ui {

class FrameCentring;
class ListPackEntries;
class ListPackModel;
class ListPackView;
class OuterSize;
class TSaveDialog;
class TtargetDirectory;

class TformMain : public QMainWindow {
  Q_OBJECT

 public:
  TformMain();
  ~TformMain() override;

  // The outer size, frame included, that the window keeps.
  static constexpr QSize kOuterSize{695, 600};
  // Moved this close to an edge of the screen, the window snaps to it.
  static constexpr int kSnapDistance = 10;

  WindowProgressDisplay& progressDisplay() { return *progressDisplay_; }

  // listPack as the runs consume it.
  ProcessingList& processingList();

  // Rewrites the total size of the listed files into panel 1 of statBar.
  void updateTotalSize();

  // The runs, on the listed files: compression into the name chosen in
  // SaveDialog1, extraction into targetDir. Each holds the thread until its
  // final message is closed; errors leave them for the error box.
  void Encode();
  void Decode();
  // The folder the extraction run writes into.
  std::string& targetDir();
  // The dialog's confirmed folder becomes targetDir, and the extraction runs.
  void ExtractOnceChosen(TtargetDirectory* dialog);

  QString statBarPanelText(int panel) const;
  void setStatBarPanelText(int panel, const QString& text);

  // Components, in the order the window declares them.
  QMenuBar* MainMenu1 = nullptr;
  QMenu* menufile = nullptr;
  QMenu* menuHelp = nullptr;
  QAction* Create1 = nullptr;
  QAction* Extract1 = nullptr;
  QAction* N1 = nullptr;
  QAction* Exit1 = nullptr;
  QAction* Manual1 = nullptr;
  QAction* N2 = nullptr;
  QAction* About1 = nullptr;
  QToolButton* spbtnCreate = nullptr;
  QToolButton* spbtnExtract = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QLabel* Label1 = nullptr;
  browser::TShellTreeView* ShellTreeView1 = nullptr;
  browser::TShellListView* ShellListView1 = nullptr;
  QLabel* Label2 = nullptr;
  QToolButton* addButt = nullptr;
  QToolButton* RmvButt = nullptr;
  QLabel* Label3 = nullptr;
  ListPackView* listPack = nullptr;
  QStatusBar* statBar = nullptr;
  TSaveDialog* SaveDialog1 = nullptr;
  QLabel* labelProgress = nullptr;
  QLabel* keadaanProses = nullptr;
  QAction* tambah1 = nullptr;
  QAction* Hapus1 = nullptr;
  QAction* N3 = nullptr;
  QToolButton* upButtSp = nullptr;
  QFrame* Bevel1 = nullptr;
  browser::TShellComboBox* ShellComboBox1 = nullptr;
  QToolButton* refButt = nullptr;

 public slots:
  // The commands of the buttons and the menu; twins share one function.
  void spbtnCreateClick();
  void spbtnExtractClick();
  void Extract1Click();
  void addButtClick();
  void tambah1Click();
  void RmvButtClick();
  void Hapus1Click();
  void refButtClick();
  void upButtSpClick();

  void Exit1Click();
  void Manual1Click();
  void About1Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormCreate();
  void FormShow();

  void CreateMenu();
  void CreateCommandButtons(QWidget* client);
  void CreateProgressDisplay(QWidget* client);
  // Runs `run`, its errors shown in the error box after what it changed.
  void RunShowingErrors(const std::function<void()>& run);
  void CreateBrowser(QWidget* client);
  void CreateProcessingList(QWidget* client);
  void CreateStatusBar();
  void SetTabOrder();

  void AddSelectedFiles();
  void RemoveSelectedEntries();
  void ExtractCommand();

  std::unique_ptr<WindowProgressDisplay> progressDisplay_;
  QLabel* statBarPanels_[2] = {nullptr, nullptr};
  std::unique_ptr<ListPackEntries> listEntries_;
  std::unique_ptr<FileSystem> files_;
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<RunState> runState_;
  OuterSize* outerSize_ = nullptr;
  FrameCentring* centring_ = nullptr;
  bool placed_ = false;
};

}  // namespace vkz::ui
