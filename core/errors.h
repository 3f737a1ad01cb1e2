#pragma once
// Errors are exceptions that carry the exact text the user sees; each program
// catches them in one place (the window's error box, the command-line main).
#include <cstdint>
#include <stdexcept>
#include <string>

namespace vkz {

class VkzError : public std::runtime_error {
 public:
  explicit VkzError(const std::string& text) : std::runtime_error(text) {}
};

inline constexpr const char* kIntegerOverflow = "Integer overflow";

[[noreturn]] inline void ThrowIntegerOverflow() { throw VkzError(kIntegerOverflow); }

// Counts, weights, indexes and progress positions are signed 32-bit values
// whose every addition is checked.
inline int32_t CheckedAdd32(int64_t a, int64_t b) {
  const int64_t sum = a + b;
  if (sum > INT32_MAX || sum < INT32_MIN) ThrowIntegerOverflow();
  return static_cast<int32_t>(sum);
}

}  // namespace vkz
