#include "platform/shell/default_action.h"

#include <QFileInfo>
#include <QProcess>

namespace vkz::shell {

bool OpenWithDefaultApp(const QString& path) {
  if (path.isEmpty()) return false;
  return QProcess::startDetached(QStringLiteral("xdg-open"), {path}, QFileInfo(path).path());
}

}  // namespace vkz::shell
