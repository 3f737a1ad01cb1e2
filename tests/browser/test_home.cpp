/*
 * Points HOME and the XDG folders at one temporary folder made for the process, with a Desktop
 * folder, and picks the offscreen platform.
 */
#include "tests/browser/test_home.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

namespace vkz::test {

QString UseTemporaryHome() {
  // Static, so the folder is made once and every call returns the same path.
  static QTemporaryDir home(QDir::tempPath() + QStringLiteral("/vkz-home-XXXXXX"));
  const QString path = home.path();
  QDir(path).mkpath(QStringLiteral("Desktop"));
  const auto set = [](const char* name, const QString& value) {
    setenv(name, value.toLocal8Bit().constData(), 1);
  };
  set("HOME", path);
  set("XDG_DATA_HOME", path + QStringLiteral("/.local/share"));
  set("XDG_CONFIG_HOME", path + QStringLiteral("/.config"));
  set("XDG_CACHE_HOME", path + QStringLiteral("/.cache"));
  set("XDG_RUNTIME_DIR", path + QStringLiteral("/.run"));
  QDir(path).mkpath(QStringLiteral(".run"));
  // The XDG runtime folder must be usable by its owner alone.
  QFile::setPermissions(path + QStringLiteral("/.run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // A platform the caller already chose is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) set("QT_QPA_PLATFORM", QStringLiteral("offscreen"));
  return path;
}

}  // namespace vkz::test
