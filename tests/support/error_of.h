#pragma once
#include <string>

#include "core/errors.h"

namespace vkz::test {

// The text of the VkzError the call raises, or "(no error)".
template <class Call>
std::string ErrorOf(Call call) {
  try {
    call();
  } catch (const VkzError& error) {
    return error.what();
  }
  return "(no error)";
}

}  // namespace vkz::test
