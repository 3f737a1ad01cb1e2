#pragma once
// SaveDialog1: asks for the name of the archive to write.
#include <QFileDialog>

namespace vkz::ui {

class TSaveDialog : public QFileDialog {
  Q_OBJECT

 public:
  explicit TSaveDialog(QWidget* parent);

  // Opens the dialog, offering the name chosen last; true when the user
  // confirmed a name.
  bool Execute();
  QString FileName() const { return fileName_; }

 public slots:
  // Refuses a read-only file and a folder the user may not write into.
  void accept() override;

 private:
  QString fileName_;
};

}  // namespace vkz::ui
