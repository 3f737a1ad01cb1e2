/*
 * Shared POSIX helpers for the output code: splitting paths, random hidden names beside a target,
 * stat results turned into FileInfo, and reads, writes, syncs and closes whose failures become
 * VkzError naming a path. Folders stay open as descriptors so later calls resolve names against
 * them. ReplaceableMode checks what sits at a name before replacing it, and MoveIntoPlace puts a
 * file in place with or without replacing.
 */
#include "platform/files/posix_plumbing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "archive/error_texts.h"
#include "archive/file_system.h"
#include "core/errors.h"

namespace vkz::posix {

std::string Reason(int error) { return std::strerror(error); }

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  // "/a" gives "/", and "a/b" gives "a".
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  // "a/b" gives "b", and "a/" gives "".
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string HiddenNameFor(const std::string& name) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string hidden = ".";
  // At most 128 bytes of `name` are kept, so the eight random letters and the suffix still fit.
  hidden.append(name, 0, 128);
  hidden += '.';
  for (int i = 0; i < 8; ++i) hidden += kLetters[random() % (sizeof kLetters - 1)];
  hidden += ".vkz-part";
  return hidden;
}

int WithFreeHiddenName(const std::string& name, const std::function<int(const std::string& hidden)>& attempt) {
  for (int tries = 0; tries < 100; ++tries) {
    const int error = attempt(HiddenNameFor(name));
    // Any result but EEXIST ends the search, success included; after 100 taken names EEXIST is
    // given up.
    if (error != EEXIST) return error;
  }
  return EEXIST;
}

namespace {

// For example, 2 s and 5 ns give 2000000005.
int64_t Nanoseconds(const timespec& time) { return int64_t{time.tv_sec} * 1000000000 + time.tv_nsec; }

FileKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::Regular;
  if (S_ISDIR(mode)) return FileKind::Folder;
  return FileKind::Other;
}

}  // namespace

FileInfo InfoOf(const struct stat& st) {
  return {KindOf(st.st_mode),
          st.st_size,
          static_cast<uint64_t>(st.st_dev),
          static_cast<uint64_t>(st.st_ino),
          Nanoseconds(st.st_mtim),
          Nanoseconds(st.st_ctim)};
}

FileInfo InfoOfOpen(int fd, const std::string& path) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) throw VkzError(ErrorKind::Read, kStreamReadError, path, Reason(errno));
  return InfoOf(st);
}

size_t ReadSome(int fd, uint8_t* buffer, size_t capacity, const std::string& path) {
  for (;;) {
    const ssize_t n = ::read(fd, buffer, capacity);
    // Zero is returned as is, so the caller sees the end of the file.
    if (n >= 0) return static_cast<size_t>(n);
    if (errno != EINTR) throw VkzError(ErrorKind::Read, kStreamReadError, path, Reason(errno));
  }
}

Folder::~Folder() { ::close(fd); }

std::string Folder::PathOf(const std::string& name) const { return PathInFolder(path, name); }

std::shared_ptr<const Folder> OpenFolder(const std::string& path, int at, const std::string& name, bool noFollow) {
  // A `name` is opened relative to `at`; with neither a name nor a path, the current folder is
  // opened.
  const std::string opened = name.empty() ? (path.empty() ? "." : path) : name;
  const int flags = O_DIRECTORY | O_CLOEXEC | (noFollow ? O_NOFOLLOW : 0);
  int fd = ::openat(at, opened.c_str(), O_RDONLY | flags);
  if (fd >= 0) return std::make_shared<const Folder>(path, fd, true);
  // A folder one may write into but not list.
  if (errno != EACCES) return nullptr;
  // O_PATH needs no read right, but its descriptor cannot be synced, so canSync is false.
  fd = ::openat(at, opened.c_str(), O_PATH | flags);
  if (fd < 0) return nullptr;
  return std::make_shared<const Folder>(path, fd, false);
}

int ReplaceableMode(const Folder& folder, const std::string& name, bool replace) {
  struct stat st {};
  // Nothing there: creating the file reports its own failures.
  if (::fstatat(folder.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return -1;
  // The check for `replace` comes after the stat, so a missing name is never refused.
  if (!replace) throw OutputExistsError(folder.PathOf(name));
  if (S_ISLNK(st.st_mode)) return -1;
  if (!S_ISREG(st.st_mode))
    throw VkzError(ErrorKind::Create, NotRegularFileText(folder.PathOf(name)), folder.PathOf(name));
  // AT_EACCESS tests with the effective user and group, as an open for writing would.
  if (::faccessat(folder.fd, name.c_str(), W_OK, AT_EACCESS) != 0) {
    const int error = errno;
    throw VkzError(ErrorKind::Create, CannotCreateText(folder.PathOf(name), Reason(error)), folder.PathOf(name),
                   Reason(error));
  }
  return static_cast<int>(st.st_mode);
}

void ThrowCannotCreate(const std::string& path, int error) {
  throw VkzError(ErrorKind::Create, CannotCreateText(path, Reason(error)), path, Reason(error));
}

// Keeps the permission bits and the sticky bit and drops set-user and set-group: 0104755 gives
// 0755.
mode_t InheritedBits(int mode) { return static_cast<mode_t>(mode) & 01777; }

namespace {

[[noreturn]] void ThrowWriteError(const std::string& path, int error) {
  throw VkzError(ErrorKind::Write, kStreamWriteError, path, Reason(error));
}

}  // namespace

void WriteAll(int fd, const uint8_t* data, size_t size, const std::string& path) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    // A write of nothing to a regular file means there is no room left.
    if (n <= 0) ThrowWriteError(path, n < 0 ? errno : ENOSPC);
    data += n;
    size -= static_cast<size_t>(n);
  }
}

void SyncData(int fd, const std::string& path) {
  if (::fdatasync(fd) != 0) ThrowWriteError(path, errno);
}

// `fd` is cleared before the close, so a failed close is never retried on a number that may
// already be reused; EINTR is not reported.
void CloseChecked(int& fd, const std::string& path) {
  const int closing = fd;
  fd = -1;
  if (::close(closing) != 0 && errno != EINTR) ThrowWriteError(path, errno);
}

void SyncFolder(const Folder& folder, const std::string& named) {
  // EINVAL, from a folder whose file system cannot sync it, is not reported.
  if (folder.canSync && ::fsync(folder.fd) != 0 && errno != EINVAL)
    ThrowWriteError(named.empty() ? folder.path : named, errno);
}

int MoveIntoPlace(int fromFolder, const std::string& from, int toFolder, const std::string& to, bool replace) {
  if (replace) return ::renameat(fromFolder, from.c_str(), toFolder, to.c_str());
  // RENAME_NOREPLACE makes the check and the rename one step, failing with EEXIST.
  if (::renameat2(fromFolder, from.c_str(), toFolder, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  // Not every file system takes the flag; a hard link never replaces either.
  if (::linkat(fromFolder, from.c_str(), toFolder, to.c_str(), 0) != 0) return -1;
  ::unlinkat(fromFolder, from.c_str(), 0);
  return 0;
}

}  // namespace vkz::posix
