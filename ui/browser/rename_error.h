#pragma once
#include "core/errors.h"

#include <QString>

namespace vkz::browser {

inline constexpr const char* kRenameFailed = "Rename to %1 failed";
// Asked before the shell: the shell's own refusal would name no name.
inline constexpr const char* kEmptyName = "The new name cannot be empty";

[[noreturn]] inline void ThrowRenameFailed(const QString& newName) {
  throw VkzError(QString::fromLatin1(kRenameFailed).arg(newName).toStdString());
}

[[noreturn]] inline void ThrowEmptyName() { throw VkzError(kEmptyName); }

}  // namespace vkz::browser
