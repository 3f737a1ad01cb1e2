#pragma once
// A folder of many empty files (file0.dat, file1.dat, ...) and some
// sub-folders, made once per benchmark program and removed at its end.
#include <fcntl.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace vkz::bench {

inline QString BigFolder(int files, int folders) {
  static QTemporaryDir dir;
  static const bool made = [files, folders] {
    for (int i = 0; i < files; ++i) {
      const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("file%1.dat").arg(i)));
      const int fd = ::open(path.constData(), O_CREAT | O_WRONLY, 0644);
      if (fd >= 0) ::close(fd);
    }
    for (int i = 0; i < folders; ++i) QDir(dir.path()).mkdir(QStringLiteral("folder%1").arg(i));
    return true;
  }();
  (void)made;
  return dir.path();
}

}  // namespace vkz::bench
