#pragma once
// Errors are exceptions that carry the exact text the user sees; each program
// catches them in one place (the window's error box, the command-line main).
// Beside the text an error carries what a front end needs to word it its own
// way: a kind, the path it concerns and the system's reason (strerror), so
// that the command-line tool can say "a.vkz: Stream write error: No space
// left on device" where the window shows the specified "Stream write error".
#include <cstdint>
#include <stdexcept>
#include <string>

namespace vkz {

enum class ErrorKind {
  Other,        // a refusal or failure with nothing more to say than its text
  Read,         // reading an input or an archive failed
  Write,        // writing, syncing or closing an output failed
  Open,         // an input could not be opened
  Folder,       // a listed input is a folder, where files are packed one by one
  Create,       // an output could not be created or put in place
  Exists,       // an output's name is taken and replacing was not asked for
  Damaged,      // an archive is not what its header says
  Changed,      // an input changed while it was packed
  Walk,         // a folder below a packed folder could not be listed or examined
  Unstorable,   // a listed file cannot be stored or read back as it is
  Overflow,     // a number outside the format's range
  Interrupted,  // a signal ended the run
};

class VkzError : public std::runtime_error {
 public:
  explicit VkzError(const std::string& text) : std::runtime_error(text) {}
  VkzError(ErrorKind kind, const std::string& text, std::string path = "", std::string reason = "")
      : std::runtime_error(text), kind_(kind), path_(std::move(path)), reason_(std::move(reason)) {}

  ErrorKind kind() const { return kind_; }
  // The file or folder the error concerns, "" when none or unknown.
  const std::string& path() const { return path_; }
  // The system's words for the cause, "" when the system gave none.
  const std::string& reason() const { return reason_; }

 private:
  ErrorKind kind_ = ErrorKind::Other;
  std::string path_;
  std::string reason_;
};

inline constexpr const char* kIntegerOverflow = "Integer overflow";

[[noreturn]] inline void ThrowIntegerOverflow() { throw VkzError(ErrorKind::Overflow, kIntegerOverflow); }

// Counts, weights, indexes and progress positions are signed 32-bit values
// whose every addition is checked.
inline int32_t CheckedAdd32(int64_t a, int64_t b) {
  const int64_t sum = a + b;
  if (sum > INT32_MAX || sum < INT32_MIN) ThrowIntegerOverflow();
  return static_cast<int32_t>(sum);
}

}  // namespace vkz
