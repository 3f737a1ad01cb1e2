#pragma once
#include <string>

namespace vkz {

// The user's decimal separator, from the locale the program set with
// setlocale(LC_ALL, ""); "." when the locale names none.
std::string LocaleDecimalSeparator();

}  // namespace vkz
