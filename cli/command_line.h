#pragma once
// What the user asked for, as parsed from the arguments.
#include <string>
#include <vector>

namespace vkz::cli {

enum class Command { None, Help, Compress, Extract, List, Test };

struct Invocation {
  Command command = Command::None;
  bool quiet = false;
  std::string targetDir = ".";
  bool targetDirGiven = false;
  std::vector<std::string> operands;
};

// Options may stand anywhere before the first operand (before or after the
// command letter); "--" ends them. Raises UsageError for what cannot be run.
Invocation ParseCommandLine(const std::vector<std::string>& arguments);

struct UsageError {
  std::string text;
};

extern const char* const kUsageText;

}  // namespace vkz::cli
