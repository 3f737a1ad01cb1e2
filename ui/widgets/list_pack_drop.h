#pragma once
// Files dropped on listPack, from the folder list or from another program,
// join it by the add command's rules, in the order they were dropped. Only a
// list naming local files (text/uri-list) is taken; its other entries are
// skipped, and the user is told how many once the drop is over.
#include <QObject>
#include <functional>
#include <string>

class QAbstractItemView;

namespace vkz::ui {

class ListPackEntries;

// The warning after a drop whose `count` entries were not local files.
std::string NotLocalFilesText(int count);

class ListPackDrop : public QObject {
  Q_OBJECT

 public:
  // Owned by the list; `updateTotalSize` runs after every drop it takes.
  ListPackDrop(QAbstractItemView* listPack, ListPackEntries& entries, std::function<void()> updateTotalSize);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void AddDropped(const QList<QByteArray>& paths);

  // Known by its address from the start: the list may be half destroyed
  // when its viewport's last events arrive.
  const QObject* viewport_;
  ListPackEntries& entries_;
  std::function<void()> updateTotalSize_;
};

}  // namespace vkz::ui
