#pragma once
// Standard input as the archive "-" of x, l and t. The runs need a regular
// file with a size, so input from a pipe is copied into an anonymous file
// (O_TMPFILE) in $TMPDIR or /tmp, in blocks, never held in memory: its header
// checked as it arrives, then exactly the payload its counts call for, and a
// stream that holds more or less is refused as damaged. A regular file given
// as standard input is read where it is.
#include <memory>
#include <string>

#include "archive/file_system.h"

namespace vkz::cli {

class StdinArchiveFileSystem : public FileSystem {
 public:
  // Takes standard input at once when `used`; refuses a terminal, and a
  // stream that is no whole archive. Every
  // other path, and every output, goes to `inner`.
  StdinArchiveFileSystem(FileSystem& inner, bool used);
  ~StdinArchiveFileSystem() override;
  StdinArchiveFileSystem(const StdinArchiveFileSystem&) = delete;
  StdinArchiveFileSystem& operator=(const StdinArchiveFileSystem&) = delete;

  FileInfo Stat(const std::string& path) const override;
  std::unique_ptr<InputFile> OpenRead(const std::string& path) override;
  void CheckReplaceable(const std::string& path) const override { inner_.CheckReplaceable(path); }
  std::unique_ptr<OutputFile> Create(const std::string& path) override { return inner_.Create(path); }
  std::unique_ptr<OutputGroup> CreateGroup(const std::string& folder) override { return inner_.CreateGroup(folder); }

 private:
  bool IsStdin(const std::string& path) const;

  FileSystem& inner_;
  int fd_ = -1;          // the archive's bytes from offset 0, or -1 when unused
  bool ownsFd_ = false;  // a copy, not standard input itself
};

}  // namespace vkz::cli
