#pragma once
// listPack seen as the runs' processing list: each row is an entry (name, size
// text, path), and panel 1 of the status bar shows the entries' total size.
#include <QString>

#include "archive/run_interfaces.h"

class QLabel;
class QTreeWidget;

namespace vkz::ui {

class ListPackEntries : public ProcessingList {
 public:
  ListPackEntries(QTreeWidget* listPack, QLabel* totalField);

  int Count() const override;
  ListEntry Entry(int index) const override;
  void RemoveFirst() override;
  // Panel 1 keeps its text when a size text is no number or the sum leaves
  // the 32-bit range: the error is raised before anything is shown.
  void UpdateTotalSize() override;
  std::string TotalSizeText() const override;

  void Append(const QString& name, const QString& sizeText, const QString& path);
  // Names compare exactly, letter case included.
  bool HasName(const QString& name) const;
  QString NameAt(int index) const;
  void RemoveAt(int index);
  // From the last selected entry to the first, drawn once at the end.
  void RemoveSelected();

 private:
  QTreeWidget* listPack_;
  QLabel* totalField_;
};

}  // namespace vkz::ui
