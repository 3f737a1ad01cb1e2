/*
 * Both overloads give the same answer: "/" alone passes, while "//x", "" and relative names fail.
 */
#include "platform/shell/drive_path.h"

namespace vkz::shell {

bool IsDrivePath(std::string_view path) {
  return !path.empty() && path[0] == '/' && (path.size() == 1 || path[1] != '/');
}

bool IsDrivePath(const QString& path) {
  return path.startsWith(QLatin1Char('/')) && !path.startsWith(QLatin1String("//"));
}

}  // namespace vkz::shell
