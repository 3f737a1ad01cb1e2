#pragma once
// What the runs need from the file system and the clock. platform/files holds
// the POSIX implementation; the tests wrap it to inject failures.
#include <cstdint>
#include <memory>
#include <string>

#include "core/streams.h"

namespace vkz {

enum class FileKind { Missing, Regular, Folder, Other };  // Other: FIFO, device, socket

struct FileInfo {
  FileKind kind = FileKind::Missing;
  int64_t size = 0;
  // Two paths name the same file when both exist with equal device and inode.
  uint64_t device = 0;
  uint64_t inode = 0;
};

bool SameFile(const FileInfo& a, const FileInfo& b);

class InputFile : public ByteSource {
 public:
  // Its length now, which may differ from when it was opened.
  virtual int64_t Size() const = 0;
  // Read throws "Stream read error" when the system reports a failure, so a
  // bad sector never passes for the end of a file.
};

// A file that appears under its final name only when it is complete: it is
// written under a temporary name in the same folder and renamed over the final
// name by Commit, replacing a file of that name. Destroying it before Commit
// removes the temporary file and leaves the final name as it was.
class OutputFile : public ByteSink {
 public:
  // Bytes written so far.
  virtual int64_t Size() const = 0;
  virtual void Commit() = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Follows links; never opens the file, so a FIFO cannot block the caller.
  virtual FileInfo Stat(const std::string& path) const = 0;
  // Regular files only. Throws "Cannot open file "%s". %s".
  virtual std::unique_ptr<InputFile> OpenRead(const std::string& path) = 0;
  // Throws "Cannot create file "%s". %s"; refuses to replace anything but a
  // regular file or a link.
  virtual std::unique_ptr<OutputFile> Create(const std::string& path) = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // The time of day as a fraction of a day, to the millisecond at least.
  virtual double TimeOfDay() = 0;
};

}  // namespace vkz
