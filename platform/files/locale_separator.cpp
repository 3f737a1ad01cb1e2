/*
 * Returns the current C locale's decimal point as a string, or "." when it is missing or empty.
 */
#include "platform/files/locale_separator.h"

#include <clocale>

namespace vkz {

std::string LocaleDecimalSeparator() {
  const lconv* conventions = std::localeconv();
  if (conventions == nullptr || conventions->decimal_point == nullptr || *conventions->decimal_point == '\0')
    return ".";
  // Copied into a std::string, since a later localeconv or setlocale call may overwrite this text.
  return conventions->decimal_point;
}

}  // namespace vkz
