#include "platform/shell/known_places.h"

#include "platform/shell/entry_facts.h"

#include <pwd.h>
#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace vkz::shell {

QString HomeFolder() { return QDir::cleanPath(QDir::homePath()); }

QString DesktopFolder() {
  // Where the desktop is comes from a settings file, read once; whether it is
  // there is asked each time.
  static const QString desktop = QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
  if (!desktop.isEmpty() && desktop != QLatin1String(".") && IsFolderPath(desktop)) return desktop;
  return HomeFolder();
}

QString UserName() {
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_name && *entry->pw_name) {
    return QString::fromLocal8Bit(entry->pw_name);
  }
  return QFileInfo(HomeFolder()).fileName();
}

QString JoinPath(const QString& folder, const QString& name) {
  if (folder.endsWith(QLatin1Char('/'))) return folder + name;
  return folder + QLatin1Char('/') + name;
}

}  // namespace vkz::shell
