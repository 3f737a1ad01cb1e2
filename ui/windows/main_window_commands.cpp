// The main window's commands: the processing list's add and remove, the
// compress and extract commands, the browser's two buttons, and the runs.
#include <QLocale>
#include <string>

#include "archive/error_texts.h"
#include "archive/format.h"
#include "archive/run_state.h"
#include "platform/shell/file_names.h"
#include "ui/browser/shown_errors.h"
#include "ui/browser/t_shell_list_view.h"
#include "ui/support/uncovered_redraw.h"
#include "ui/widgets/list_pack_entries.h"
#include "ui/windows/add_selected_files.h"
#include "ui/windows/command_warnings.h"
#include "ui/windows/main_window.h"
#include "ui/windows/save_dialog.h"
#include "ui/windows/target_directory.h"
#include "ui/windows/windows.h"

namespace vkz::ui {
namespace {

// The extension test reads a name as the format stores it: its first 255 bytes.
bool IsArchiveName(const QString& name) {
  return HasExtension(shell::EncodeFileName(name).toStdString().substr(0, 255), "vkz");
}

}  // namespace

void TformMain::addButtClick() { AddSelectedFiles(); }
void TformMain::tambah1Click() { AddSelectedFiles(); }
void TformMain::RmvButtClick() { RemoveSelectedEntries(); }
void TformMain::Hapus1Click() { RemoveSelectedEntries(); }
void TformMain::spbtnExtractClick() {
  browser::ShowingErrors([this] { ExtractCommand(); });
}
void TformMain::Extract1Click() {
  browser::ShowingErrors([this] { ExtractCommand(); });
}

// The commands show their own errors (a size text that is no number, say):
// none may reach the event loop.
void TformMain::AddSelectedFiles() {
  browser::ShowingErrors([this] {
    ui::AddSelectedFiles(*ShellListView1, *listEntries_);
    updateTotalSize();
  });
}

void TformMain::RemoveSelectedEntries() {
  browser::ShowingErrors([this] {
    listEntries_->RemoveSelected();
    updateTotalSize();
  });
}

void TformMain::updateTotalSize() { listEntries_->UpdateTotalSize(); }

void TformMain::spbtnCreateClick() {
  if (listEntries_->Count() == 0) {
    Warn(kNothingToCompress);
    return;
  }
  if (!SaveDialog1->Execute()) return;
  DrawWhatTheDialogUncovered(SaveDialog1);
  Encode();
}

// The list cannot change while the target-folder dialog is open: it keeps
// this window disabled until it goes, and its confirm button starts the run.
void TformMain::ExtractCommand() {
  bool allArchives = true;
  for (int i = 0; i < listEntries_->Count() && allArchives; ++i) allArchives = IsArchiveName(listEntries_->NameAt(i));

  if (listEntries_->Count() == 0) {
    Warn(kExtractEmptyText);
  } else if (allArchives) {
    ShowWindow(targetDirectory);
  } else if (WarnAndAsk(kNotAllArchivesText)) {
    listEntries_->KeepOnly(IsArchiveName);
    if (listEntries_->Count() == 0) {
      Warn(kNoArchiveLeftText);
    } else {
      ShowWindow(targetDirectory);
    }
  }
  updateTotalSize();
}

// A run that stops on an error has held back the paint of its last steps:
// the window shows where the run stopped before the error box covers it.
void TformMain::RunShowingErrors(const std::function<void()>& run) {
  browser::ShowingErrors([&] {
    try {
      run();
    } catch (...) {
      progressDisplay_->EndRun();
      throw;
    }
    progressDisplay_->EndRun();
  });
}

void TformMain::Encode() {
  RunShowingErrors(
      [this] { runState_->Encode(SaveDialog1->FileName().toStdString(), QLocale().decimalPoint().toStdString()); });
}

void TformMain::Decode() {
  RunShowingErrors([this] { runState_->Decode(); });
}

std::string& TformMain::targetDir() { return runState_->targetDir; }

void TformMain::ExtractOnceChosen(TtargetDirectory* dialog) {
  connect(dialog, &TtargetDirectory::folderChosen, this, [this](const QString& folder) {
    targetDir() = shell::EncodeFileName(folder).toStdString();
    Decode();
  });
}

ProcessingList& TformMain::processingList() { return *listEntries_; }

void TformMain::refButtClick() { ShellListView1->refButtClick(); }
void TformMain::upButtSpClick() { ShellListView1->upButtSpClick(); }

}  // namespace vkz::ui
