#pragma once
// Standard output in place of files: the archive of `vkz c -`, and the files
// of `vkz x -O`. Bytes go out as the run writes them, so what has been
// written before a failure cannot be taken back; the run still fails.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "archive/file_system.h"

namespace vkz::cli {

// The archive of `vkz c -`: written to standard output as the run writes it.
std::unique_ptr<OutputFile> StandardOutputArchive();
// What standard output is, so that a listed file that is standard output
// itself (vkz c - a > a) is refused.
FileInfo StandardOutputInfo();

// Extraction to standard output: the stored files named in `names` (all when
// it is empty), one after the other in archive order; the others and all
// folders are left alone.
class StdoutExtractionFileSystem : public FileSystem {
 public:
  StdoutExtractionFileSystem(FileSystem& inner, const std::vector<std::string>& names);

  FileInfo Stat(const std::string& path) const override { return inner_.Stat(path); }
  std::unique_ptr<InputFile> OpenRead(const std::string& path) override { return inner_.OpenRead(path); }
  void CheckReplaceable(const std::string&) const override {}
  std::unique_ptr<OutputFile> Create(const std::string& path) override;
  std::unique_ptr<OutputGroup> CreateGroup(const std::string& folder) override;

  // The names asked for that no stored file had, in the order given.
  std::vector<std::string> NamesNotFound() const;

 private:
  class Group;

  FileSystem& inner_;
  std::vector<std::string> names_;
  std::set<std::string> wanted_;
  std::set<std::string> found_;
};

}  // namespace vkz::cli
