#pragma once
// Files on this system, with the toolkit's error texts and the system's reasons.
#include "archive/file_system.h"

namespace vkz {

class PosixFileSystem : public FileSystem {
 public:
  FileInfo Stat(const std::string& path) const override;
  std::unique_ptr<InputFile> OpenRead(const std::string& path) override;
  std::unique_ptr<OutputFile> Create(const std::string& path) override;
};

}  // namespace vkz
