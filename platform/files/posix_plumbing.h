#pragma once
// The small pieces of POSIX that the outputs share: folders held open, hidden
// names, the checks before a name is replaced, and writes, syncs and closes
// whose failures carry the path and the system's reason.
#include <sys/types.h>

#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "archive/file_system.h"

namespace vkz::posix {

std::string Reason(int error);

// "" for a name without a folder part, which is the current folder.
std::string FolderOf(const std::string& path);
std::string NameOf(const std::string& path);

// A hidden name beside `name`, shortened so that the result fits a name's limit.
std::string HiddenNameFor(const std::string& name);

// Calls `attempt` with hidden names beside `name` until one is free:
// `attempt` gives 0 when it took the name, or the errno that stopped it, of
// which EEXIST tries the next name. Gives 0, or the errno that stopped it.
int WithFreeHiddenName(const std::string& name, const std::function<int(const std::string& hidden)>& attempt);

// What a stat says of a file, as the runs compare it.
FileInfo InfoOf(const struct stat& st);
// Of an open file; raises "Stream read error" (ErrorKind::Read) naming `path`.
FileInfo InfoOfOpen(int fd, const std::string& path);

// Reads what is there, up to `capacity` bytes, through interrupts; raises
// "Stream read error" (ErrorKind::Read) naming `path`, with the reason.
size_t ReadSome(int fd, uint8_t* buffer, size_t capacity, const std::string& path);

// A folder held open, so that each of many files in it costs a lookup of its
// own name only, not of the whole path again. Opened for reading where that is
// allowed, since only such a descriptor can be synced.
struct Folder {
  Folder(std::string folderPath, int descriptor, bool syncable)
      : path(std::move(folderPath)), fd(descriptor), canSync(syncable) {}
  ~Folder();
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  std::string PathOf(const std::string& name) const;

  std::string path;
  int fd;
  bool canSync;
};

// Null with errno set when the folder cannot be opened. `noFollow` refuses a
// link in its place.
std::shared_ptr<const Folder> OpenFolder(const std::string& path, int at = -100 /* AT_FDCWD */,
                                         const std::string& name = "", bool noFollow = false);

// The mode of a regular file `name` in `folder` that may be replaced; refuses
// what the user may not write, as creating it in place would, and anything but
// a regular file or a link; without `replace`, anything at all. Nothing there,
// or a link (which is replaced itself, not what it points to), gives -1.
int ReplaceableMode(const Folder& folder, const std::string& name, bool replace);

// A replaced regular file passes its permission bits on, but never the right
// to run as its owner or group: the content is no longer what was trusted.
mode_t InheritedBits(int mode);

// "Cannot create file "%s". %s" (ErrorKind::Create) with the system's reason.
[[noreturn]] void ThrowCannotCreate(const std::string& path, int error);

// Each throws "Stream write error" (ErrorKind::Write) naming `path`, with the
// system's reason.
void WriteAll(int fd, const uint8_t* data, size_t size, const std::string& path);
void SyncData(int fd, const std::string& path);
// Some file systems report a failed write only when the file is closed. `fd`
// is -1 afterwards, whatever happened.
void CloseChecked(int& fd, const std::string& path);
// Makes the names in `folder` durable; a folder that could only be opened by
// path is left to the file system.
// A failure names `named` (the file whose name the sync makes durable), or
// the folder when none is given.
void SyncFolder(const Folder& folder, const std::string& named = {});

// Renames `from` to `to`; without `replace` it fails with EEXIST where `to`
// exists, in the same step, so that nothing created meanwhile is replaced.
int MoveIntoPlace(int fromFolder, const std::string& from, int toFolder, const std::string& to, bool replace);

}  // namespace vkz::posix
