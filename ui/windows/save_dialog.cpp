#include "ui/windows/save_dialog.h"

#include <QFileInfo>

#include "ui/support/message_boxes.h"
#include "ui/support/modal_dialogs.h"
#include "ui/support/uncovered_redraw.h"

namespace vkz::ui {
namespace {

// The label names .vkz files while the pattern lists every file of the
// folder, a name without a dot included ("*.*" here wants a dot); the label's
// own pattern is hidden from the filter's parsing by the last parenthesised
// group.
const QString kFilter = QStringLiteral("VKZ Compressed File (*.vkz) (*)");

}  // namespace

TSaveDialog::TSaveDialog(QWidget* parent) : QFileDialog(parent) {
  setObjectName(QStringLiteral("SaveDialog1"));
  setWindowTitle(QStringLiteral("Simpan arsip VKZ"));
  // The toolkit's own dialog, so that the filter and the checks below hold
  // on every desktop.
  setOption(QFileDialog::DontUseNativeDialog);
  setOption(QFileDialog::HideNameFilterDetails);
  setAcceptMode(QFileDialog::AcceptSave);
  setFileMode(QFileDialog::AnyFile);
  setDefaultSuffix(QStringLiteral("vkz"));
  setNameFilter(kFilter);
  setSizeGripEnabled(true);
  new UncoveredRedraw(this, parent);
}

bool TSaveDialog::Execute() {
  if (!fileName_.isEmpty()) selectFile(fileName_);
  if (RunModal(*this) != QDialog::Accepted) return false;
  const QStringList chosen = selectedFiles();
  if (chosen.isEmpty()) return false;
  fileName_ = chosen.first();
  return true;
}

void TSaveDialog::accept() {
  const QStringList chosen = selectedFiles();
  if (!chosen.isEmpty()) {
    const QFileInfo file(chosen.first());
    const QFileInfo folder(file.absolutePath());
    if (file.exists() && !file.isWritable()) {
      ShowMessageBox(
          QMessageBox::Warning, windowTitle(),
          file.filePath() + QStringLiteral("\nThis file is set to read-only.\nTry again with a different file name."));
      return;
    }
    if (!file.exists() && !folder.isWritable()) {
      ShowMessageBox(QMessageBox::Warning, windowTitle(),
                     file.filePath() + QStringLiteral("\nYou don't have permission to save in this location."));
      return;
    }
  }
  QFileDialog::accept();
}

}  // namespace vkz::ui
