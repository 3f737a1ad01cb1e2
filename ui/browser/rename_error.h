#pragma once
#include "core/errors.h"

#include <QString>

namespace vkz {

inline constexpr const char* kRenameFailed = "Rename to %1 failed";

[[noreturn]] inline void ThrowRenameFailed(const QString& newName) {
  throw VkzError(QString::fromLatin1(kRenameFailed).arg(newName).toStdString());
}

}  // namespace vkz
