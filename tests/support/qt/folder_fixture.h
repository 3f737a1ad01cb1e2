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
  // Removes what QTemporaryDir cannot: names that are not UTF-8.
  ~FolderFixture();
  FolderFixture(const FolderFixture&) = delete;
  FolderFixture& operator=(const FolderFixture&) = delete;
  QString path() const { return dir_.path(); }
  QString pathOf(const QString& name) const { return dir_.filePath(name); }
  shell::ItemIdList id() const;
  shell::ItemIdList idOf(const QString& name) const;

  void makeFolder(const QString& name) const;
  void makeFile(const QString& name, qint64 size = 0) const;
  // A file named by bytes that need not be UTF-8; its name as the namespace
  // holds it.
  QString makeRawFile(const QByteArray& name, qint64 size = 0) const;

 private:
  QTemporaryDir dir_;
};

}  // namespace vkz::test
