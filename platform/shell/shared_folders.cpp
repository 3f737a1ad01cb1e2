/*
 * Answers whether a folder is a user share by collecting the path= lines of every definition file
 * in one directory. The set is cached in function statics and rebuilt when that directory's
 * modification time changes. A missing directory means nothing is shared.
 */
#include "platform/shell/shared_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace vkz::shell {
namespace {

constexpr const char* kShareDefinitions = "/var/lib/samba/usershares";

QSet<QString> ReadSharedPaths() {
  QSet<QString> paths;
  const QDir definitions(QString::fromLatin1(kShareDefinitions));
  for (const QString& name : definitions.entryList(QDir::Files)) {
    QFile file(definitions.filePath(name));
    if (!file.open(QIODevice::ReadOnly)) continue;
    while (!file.atEnd()) {
      const QString line = QString::fromLocal8Bit(file.readLine()).trimmed();
      // Paths are cleaned here and again on lookup, so a trailing slash on either side still
      // matches.
      if (line.startsWith(QLatin1String("path="))) paths.insert(QDir::cleanPath(line.mid(5)));
    }
  }
  return paths;
}

}  // namespace

bool IsSharedFolder(const QString& path) {
  // Read again only when the definitions change; most machines have none.
  static QDateTime readAt;
  static QSet<QString> shared;
  const QFileInfo folder(QString::fromLatin1(kShareDefinitions));
  if (!folder.isDir()) return false;
  if (folder.lastModified() != readAt) {
    readAt = folder.lastModified();
    shared = ReadSharedPaths();
  }
  return shared.contains(QDir::cleanPath(path));
}

}  // namespace vkz::shell
