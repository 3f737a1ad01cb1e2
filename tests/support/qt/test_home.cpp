/*
 * Sets up one temporary home per process and points HOME, the XDG folders and, when none is
 * chosen, the Qt platform into it. RemoveTree deletes a tree by its encoded bytes.
 */
#include "support/qt/test_home.h"

#include <ftw.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace vkz::test {

void RemoveTree(const QString& path) {
  // FTW_DEPTH visits a folder's contents before the folder itself, so std::remove meets folders
  // that are already empty. FTW_PHYS removes links rather than following them. At most 16 folders
  // are held open at once.
  nftw(
      QFile::encodeName(path).constData(),
      [](const char* name, const struct stat*, int, FTW*) {
        std::remove(name);
        return 0;  // on with the rest whatever one removal gave
      },
      16, FTW_DEPTH | FTW_PHYS);
}

QString UseTemporaryHome() {
  struct Home {
    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/vkz-home-XXXXXX")};
    ~Home() { RemoveTree(dir.path()); }
  };
  // Static: a second call reuses the same folder, and that folder is removed only at program exit.
  static Home home;
  const QString path = home.dir.path();
  QDir(path).mkpath(QStringLiteral("Desktop"));
  const auto set = [](const char* name, const QString& value) { setenv(name, value.toLocal8Bit().constData(), 1); };
  set("HOME", path);
  set("XDG_DATA_HOME", path + QStringLiteral("/.local/share"));
  set("XDG_CONFIG_HOME", path + QStringLiteral("/.config"));
  set("XDG_CACHE_HOME", path + QStringLiteral("/.cache"));
  set("XDG_RUNTIME_DIR", path + QStringLiteral("/.run"));
  QDir(path).mkpath(QStringLiteral(".run"));
  // The runtime folder is made owner-only, as the XDG base directory rules ask.
  QFile::setPermissions(path + QStringLiteral("/.run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // A platform that is already set is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) set("QT_QPA_PLATFORM", QStringLiteral("offscreen"));
  return path;
}

}  // namespace vkz::test
