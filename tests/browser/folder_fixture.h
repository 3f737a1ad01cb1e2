#pragma once
// A small folder tree under the temporary home, made fresh for each test.
#include "platform/shell/item_id.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace vkz::test {

class FolderFixture {
 public:
  FolderFixture();
  QString path() const { return dir_.path(); }
  QString pathOf(const QString& name) const { return dir_.filePath(name); }
  shell::ItemIdList id() const;
  shell::ItemIdList idOf(const QString& name) const;

  void makeFolder(const QString& name) const;
  void makeFile(const QString& name, qint64 size = 0) const;

 private:
  QTemporaryDir dir_;
};

}  // namespace vkz::test
