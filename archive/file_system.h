#pragma once
// What the runs need from the file system and the clock. platform/files holds
// the POSIX implementation; the tests wrap it to inject failures.
#include <cstdint>
#include <memory>
#include <string>

#include "core/errors.h"
#include "core/streams.h"

namespace vkz {

enum class FileKind { Missing, Regular, Folder, Other };  // Other: FIFO, device, socket

struct FileInfo {
  FileKind kind = FileKind::Missing;
  int64_t size = 0;
  // Two paths name the same file when both exist with equal device and inode.
  uint64_t device = 0;
  uint64_t inode = 0;
  // Modification and change times in nanoseconds: a file written between
  // two looks at it shows a new change time even when its size stayed.
  int64_t modifiedNs = 0;
  int64_t changedNs = 0;
};

bool SameFile(const FileInfo& a, const FileInfo& b);
// Same file, same size, same times.
bool Unchanged(const FileInfo& a, const FileInfo& b);

// `name` in `folder`, as the extraction run joins them ("" is the current folder).
std::string PathInFolder(const std::string& folder, const std::string& name);

// Raised by a file system that never replaces a file, for an output whose final
// name is taken (by anything, a dangling link included). Its caller words the
// advice; the text alone names the path.
class OutputExistsError : public VkzError {
 public:
  explicit OutputExistsError(const std::string& outputPath)
      : VkzError(ErrorKind::Exists, "File \"" + outputPath + "\" sudah ada", outputPath) {}
};

class InputFile : public ByteSource {
 public:
  // Its length now, which may differ from when it was opened.
  virtual int64_t Size() const = 0;
  // What the open file is now: size and times.
  virtual FileInfo Info() const = 0;
  // Read throws "Stream read error" when the system reports a failure, so a
  // bad sector never passes for the end of a file.
};

// A file that appears under its final name only when it is complete: it is
// written where no one sees it and put in place by Commit, replacing a file of
// that name (whose permission bits it takes over, less set-user-ID and
// set-group-ID). Destroying it before Commit leaves the final name as it was
// and nothing else behind.
class OutputFile : public ByteSink {
 public:
  // Bytes written so far.
  virtual int64_t Size() const = 0;
  virtual void Commit() = 0;
};

// Files that appear in one folder together, when all of them are complete: the
// files of one archive. A file's own Commit only finishes it; the group's
// Commit puts every finished file in place, a later file of a name replacing
// an earlier one. Destroying the group before its Commit removes all of its
// files and replaces nothing.
class OutputGroup {
 public:
  virtual ~OutputGroup() = default;
  // As FileSystem::CheckReplaceable, for the file `name` of the group's folder.
  virtual void CheckReplaceable(const std::string& name) = 0;
  // The file `name` (a plain name, no folder part) of the group's folder.
  virtual std::unique_ptr<OutputFile> Create(const std::string& name) = 0;
  virtual void Commit() = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Follows links; never opens the file, so a FIFO cannot block the caller.
  virtual FileInfo Stat(const std::string& path) const = 0;
  // Regular files only. Throws "Cannot open file "%s". %s".
  virtual std::unique_ptr<InputFile> OpenRead(const std::string& path) = 0;
  // Refuses, as creating the file in place would, an output whose final name
  // holds a file that the user may not write ("Cannot create file "%s". %s"),
  // and anything there but a regular file or a link. One that never replaces
  // refuses any existing name with OutputExistsError, and so does every
  // commit of its outputs, at the moment the name is taken.
  virtual void CheckReplaceable(const std::string& path) const = 0;
  // Throws "Cannot create file "%s". %s"; checks the final name as
  // CheckReplaceable does, when it is created and again when it is committed.
  virtual std::unique_ptr<OutputFile> Create(const std::string& path) = 0;
  virtual std::unique_ptr<OutputGroup> CreateGroup(const std::string& folder) = 0;
  // Whether Stat and OpenRead may run on another thread while the caller goes
  // on using the file system: the runs then open their inputs ahead.
  virtual bool OpensFromAnyThread() const { return false; }
};

class Clock {
 public:
  virtual ~Clock() = default;
  // The time of day as a fraction of a day, to the millisecond at least.
  virtual double TimeOfDay() = 0;
};

}  // namespace vkz
