/*
 * Turns a byte count into rounded-up kilobyte text.
 */
#include "platform/shell/size_text.h"

#include <QLocale>

namespace vkz::shell {

QString SizeText(qint64 bytes) {
  // 1025 bytes: (1025-1)/1024+1 = 2.
  const qint64 kilobytes = bytes <= 0 ? 0 : (bytes - 1) / 1024 + 1;
  return QLocale().toString(kilobytes) + QStringLiteral(" KB");
}

}  // namespace vkz::shell
