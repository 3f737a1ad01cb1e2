#pragma once
// listPack seen as the runs' processing list: each row is an entry (name, size
// text, path), and panel 1 of the status bar shows the entries' total size.
// Names and paths are file-name texts of the shell namespace: the list shows
// them as the screen shows names, and hands the runs their exact bytes.
#include <QHash>
#include <QMetaObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "archive/run_interfaces.h"

class QLabel;

namespace vkz::ui {

class ListPackModel;
class ListPackView;

class ListPackEntries : public ProcessingList {
 public:
  ListPackEntries(ListPackView* listPack, ListPackModel* rows, QLabel* totalField);
  ~ListPackEntries() override;
  ListPackEntries(const ListPackEntries&) = delete;
  ListPackEntries& operator=(const ListPackEntries&) = delete;

  int Count() const override;
  ListEntry Entry(int index) const override;
  std::string Name(int index) const override;
  void RemoveFirst() override;
  // Panel 1 keeps its text when a size text is no number or the sum leaves
  // the 32-bit range: the error is raised before anything is shown.
  void UpdateTotalSize() override;
  std::string TotalSizeText() const override;

  struct NewEntry {
    QString name;
    QString sizeText;
    QString path;
  };
  void Append(const QString& name, const QString& sizeText, const QString& path);
  // Appends in order, inserted into the list at once.
  void Append(const std::vector<NewEntry>& entries);
  // Names compare exactly, letter case included; a look-up, not a walk.
  bool HasName(const QString& name) const;
  QString NameAt(int index) const;
  void RemoveAt(int index);
  // The selected entries go, drawn once at the end; one pass over the list.
  void RemoveSelected();
  // The entries whose names fail `keep` go; the others keep their order and
  // their selection. One pass over the list.
  void KeepOnly(const std::function<bool(const QString& name)>& keep);

 private:
  void CountNames(int first, int last, int step);
  void CountSizes(int first, int last, int step);
  void RebuildSizes();
  void RebuildNames() const;
  // Drops the rows `drop` marks in one change of the list, and selects again
  // the rows kept that were selected.
  void Rebuild(const std::function<bool(int row)>& drop);
  void Reselect(const std::vector<char>& marked);

  ListPackView* listPack_;
  ListPackModel* rows_;
  QLabel* totalField_;
  // How many entries have each name, kept in step with the list's rows by
  // the list's own signals, so that rows added or removed by anyone count.
  mutable QHash<QString, int> names_;
  mutable bool namesStale_ = true;
  bool appending_ = false;
  // The rows' kilobytes summed, and how many rows have a size text that is no
  // number, kept in step with the rows as the names are: the run shows the
  // total after every file it takes off the list.
  int64_t kilobytes_ = 0;
  int unreadableSizes_ = 0;
  bool sizesStale_ = true;
  std::vector<QMetaObject::Connection> connections_;
};

}  // namespace vkz::ui
