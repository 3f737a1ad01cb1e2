#pragma once
// What the user asked for, as parsed from the arguments.
#include <string>
#include <vector>

namespace vkz::cli {

enum class Command { Compress, Extract, List, Test, Help, Version };

// The name that stands for standard input (an archive of x, l and t) or
// standard output (the archive of c).
inline constexpr const char* kStandardStream = "-";

struct Invocation {
  Command command = Command::Help;
  bool quiet = false;
  bool force = false;
  bool toStdout = false;     // x -O
  bool newFolder = false;    // x -n: each archive into a new folder beside it
  bool recursive = false;    // c -r
  bool dereference = false;  // c -L: -r follows symbolic links
  bool sync = true;          // c, x: outputs reach the disk before they are put in place; --no-sync
  bool verbose = false;
  bool nullTerminated = false;  // l -0: NUL after each line; c -0: the list of --files-from is NUL-separated
  bool removeInputs = false;    // c --rm (-k, the default, undoes it)
  std::string filesFrom;        // c --files-from: "" for none, "-" for standard input
  std::string storedName;       // c --name: the name of standard input in the archive; "" for the default
  std::string targetDir = ".";
  int workerCount = 0;  // 0: as many as the machine has
  // The operands after the command word: for c the archive, then the files
  // ("-" among them, once, for standard input);
  // for x -O the archive, then the stored names; otherwise the archives.
  std::vector<std::string> operands;
};

// GNU conventions: options anywhere among the operands, "--" ends them,
// short options grouped, long options (and unique abbreviations of them).
// -h and -V end the parsing where they stand. Everything that cannot be run
// raises UsageError, before anything has been read or written.
Invocation ParseCommandLine(const std::vector<std::string>& arguments);

struct UsageError {
  std::string text;  // one line, no "vkz: " and no full stop
};

extern const char* const kUsageText;

}  // namespace vkz::cli
