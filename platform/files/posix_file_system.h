#pragma once
// Files on this system, with the toolkit's error texts and the system's reasons.
// Outputs are written to anonymous files (O_TMPFILE) and linked into place
// when complete, where the file system allows it; elsewhere to hidden named
// temporaries, which an interrupt removes (interrupt_cleanup.h).
#include "archive/file_system.h"

namespace vkz {

// What an output does to a file that already holds its final name. The window
// replaces it, as the user's choice in the save dialog says; the command-line
// tool refuses unless told to replace.
enum class ExistingOutputs { Replace, Refuse };

// Whether a run's outputs reach the disk before they are put in place. The
// default; `vkz --no-sync` trades it for speed where a crash does not matter.
enum class Durability { Sync, NoSync };

class PosixFileSystem : public FileSystem {
 public:
  // `anonymousOutputs` false always uses named temporaries, as on a file
  // system without O_TMPFILE.
  explicit PosixFileSystem(bool anonymousOutputs = true, ExistingOutputs existing = ExistingOutputs::Replace,
                           Durability durability = Durability::Sync)
      : anonymousOutputs_(anonymousOutputs),
        replace_(existing == ExistingOutputs::Replace),
        sync_(durability == Durability::Sync) {}

  FileInfo Stat(const std::string& path) const override;
  std::unique_ptr<InputFile> OpenRead(const std::string& path) override;
  void CheckReplaceable(const std::string& path) const override;
  std::unique_ptr<OutputFile> Create(const std::string& path) override;
  std::unique_ptr<OutputGroup> CreateGroup(const std::string& folder) override;
  bool OpensFromAnyThread() const override { return true; }

 private:
  bool anonymousOutputs_;
  bool replace_;
  bool sync_;
};

}  // namespace vkz
