#include "platform/files/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <random>

#include "archive/run_messages.h"
#include "core/errors.h"
#include "platform/files/interrupt_cleanup.h"

namespace vkz {
namespace {

std::string Reason(int error) { return std::strerror(error); }

FileKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::Regular;
  if (S_ISDIR(mode)) return FileKind::Folder;
  return FileKind::Other;
}

int64_t Nanoseconds(const timespec& time) { return int64_t{time.tv_sec} * 1000000000 + time.tv_nsec; }

FileInfo InfoOf(const struct stat& st) {
  return {KindOf(st.st_mode),           st.st_size, static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
          Nanoseconds(st.st_mtim), Nanoseconds(st.st_ctim)};
}

// "" for a name without a folder part, which is the current folder.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A hidden name beside `name` in `folder`, so that a rename stays within one
// file system. The name is shortened so the result fits a name's limit.
std::string HiddenNameFor(const std::string& folder, const std::string& name) {
  static std::mt19937_64 random{std::random_device{}()};
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string hidden = ".";
  hidden.append(name, 0, 128);
  hidden += '.';
  for (int i = 0; i < 8; ++i) hidden += kLetters[random() % (sizeof kLetters - 1)];
  hidden += ".vkz-part";
  return PathInFolder(folder, hidden);
}

void CheckReplaceablePath(const std::string& path) {
  struct stat st {};
  // Nothing there: creating the file reports its own failures.
  if (::lstat(path.c_str(), &st) != 0) return;
  // A link is replaced itself, not what it points to.
  if (S_ISLNK(st.st_mode)) return;
  if (!S_ISREG(st.st_mode)) throw VkzError(NotRegularFileText(path));
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) throw VkzError(CannotCreateText(path, Reason(errno)));
}

// A replaced regular file passes its permission bits on, but never the right
// to run as its owner or group: the content is no longer what was trusted.
void TakeOverPermissions(int fd, const std::string& finalPath) {
  struct stat st {};
  if (::lstat(finalPath.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::fchmod(fd, st.st_mode & 01777);
}

void CloseChecked(int& fd) {
  const int closing = fd;
  fd = -1;
  // Some file systems report a failed write only when the file is closed.
  if (::close(closing) != 0) throw VkzError(kStreamWriteError);
}

void WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw VkzError(kStreamWriteError);
    data += n;
    size -= static_cast<size_t>(n);
  }
}

// An anonymous file in `folder`, or -1 with errno set. The file system may
// not know such files; linking one needs /proc.
int OpenAnonymous(const std::string& folder) {
  static const bool linkable = ::access("/proc/self/fd", X_OK) == 0;
  if (!linkable) {
    errno = EOPNOTSUPP;
    return -1;
  }
  return ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
}

bool AnonymousUnsupported(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

// Gives the anonymous file `fd` the name `path`, replacing what is there.
void LinkAnonymous(int fd, const std::string& path, const std::string& finalPath) {
  const std::string source = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return;
  if (errno != EEXIST) throw VkzError(CannotCreateText(finalPath, Reason(errno)));
  // A link never replaces a name: link a hidden name beside it and rename that.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temporary = HiddenNameFor(FolderOf(path), NameOf(path));
    const TemporaryName registered(temporary, TemporaryKind::File);
    if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      if (errno == EEXIST) continue;
      throw VkzError(CannotCreateText(finalPath, Reason(errno)));
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
      const int error = errno;
      ::unlink(temporary.c_str());
      throw VkzError(CannotCreateText(finalPath, Reason(error)));
    }
    return;
  }
  throw VkzError(CannotCreateText(finalPath, Reason(EEXIST)));
}

class PosixInputFile : public InputFile {
 public:
  explicit PosixInputFile(int fd) : fd_(fd) {}
  ~PosixInputFile() override { ::close(fd_); }

  size_t Read(uint8_t* buffer, size_t capacity) override {
    for (;;) {
      const ssize_t n = ::read(fd_, buffer, capacity);
      if (n >= 0) return static_cast<size_t>(n);
      if (errno != EINTR) throw VkzError(kStreamReadError);
    }
  }

  int64_t Size() const override { return Info().size; }

  FileInfo Info() const override {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) throw VkzError(kStreamReadError);
    return InfoOf(st);
  }

 private:
  int fd_;
};

// One output on its own: anonymous until Commit links it over the final
// name, or, where the file system has no anonymous files, a registered
// hidden temporary that Commit renames.
class PosixOutputFile : public OutputFile {
 public:
  PosixOutputFile(int fd, std::string finalPath, std::string temporaryPath = "",
                  std::unique_ptr<TemporaryName> registration = nullptr)
      : fd_(fd), finalPath_(std::move(finalPath)), temporaryPath_(std::move(temporaryPath)),
        registration_(std::move(registration)) {}

  ~PosixOutputFile() override {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_ && !temporaryPath_.empty()) ::unlink(temporaryPath_.c_str());
  }

  void Write(const uint8_t* data, size_t size) override {
    WriteAll(fd_, data, size);
    written_ += static_cast<int64_t>(size);
  }

  int64_t Size() const override { return written_; }

  void Commit() override {
    // Checked again: the file there may have changed since the output began.
    CheckReplaceablePath(finalPath_);
    TakeOverPermissions(fd_, finalPath_);
    if (temporaryPath_.empty()) {
      LinkAnonymous(fd_, finalPath_, finalPath_);
      CloseChecked(fd_);
    } else {
      CloseChecked(fd_);
      if (::rename(temporaryPath_.c_str(), finalPath_.c_str()) != 0)
        throw VkzError(CannotCreateText(finalPath_, Reason(errno)));
    }
    committed_ = true;
  }

 private:
  int fd_;
  std::string finalPath_;
  std::string temporaryPath_;  // empty for an anonymous file
  std::unique_ptr<TemporaryName> registration_;
  int64_t written_ = 0;
  bool committed_ = false;
};

// A file of a group: written anonymously, or under its own name in the
// group's hidden folder, and given that name there when finished.
class PosixGroupFile : public OutputFile {
 public:
  PosixGroupFile(int fd, bool anonymous, std::string hiddenPath, std::string finalPath)
      : fd_(fd), anonymous_(anonymous), hiddenPath_(std::move(hiddenPath)), finalPath_(std::move(finalPath)) {}

  ~PosixGroupFile() override {
    if (fd_ < 0) return;
    ::close(fd_);
    if (!anonymous_) ::unlink(hiddenPath_.c_str());
  }

  void Write(const uint8_t* data, size_t size) override {
    WriteAll(fd_, data, size);
    written_ += static_cast<int64_t>(size);
  }

  int64_t Size() const override { return written_; }

  // Closed now: an archive of a million files must not hold a million descriptors.
  void Commit() override {
    if (anonymous_) LinkAnonymous(fd_, hiddenPath_, finalPath_);
    CloseChecked(fd_);
  }

 private:
  int fd_;
  bool anonymous_;
  std::string hiddenPath_;
  std::string finalPath_;
  int64_t written_ = 0;
};

// Calls `visit` with the name of every entry of `folder` but "." and "..".
void ForEachName(const std::string& folder, const std::function<void(const std::string&)>& visit) {
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) throw VkzError(CannotOpenText(folder, Reason(errno)));
  try {
    while (const dirent* entry = ::readdir(listing)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") visit(name);
    }
  } catch (...) {
    ::closedir(listing);
    throw;
  }
  ::closedir(listing);
}

// The finished files wait in a hidden folder of their own inside the target
// folder, registered so that an interrupt removes it with them; the group's
// Commit renames them out of it.
class PosixOutputGroup : public OutputGroup {
 public:
  PosixOutputGroup(std::string folder, bool anonymous) : folder_(std::move(folder)), anonymous_(anonymous) {}

  ~PosixOutputGroup() override {
    if (!hidden_.empty() && !committed_) RemoveFolderAndFiles(hidden_.c_str());
  }

  std::unique_ptr<OutputFile> Create(const std::string& name) override {
    const std::string finalPath = PathInFolder(folder_, name);
    MakeHiddenFolder(finalPath);
    const std::string hiddenPath = hidden_ + "/" + name;
    if (anonymous_) {
      const int fd = OpenAnonymous(hidden_);
      if (fd >= 0) return std::make_unique<PosixGroupFile>(fd, true, hiddenPath, finalPath);
      if (!AnonymousUnsupported(errno)) throw VkzError(CannotCreateText(finalPath, Reason(errno)));
      anonymous_ = false;
    }
    const int fd = ::open(hiddenPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0666);
    if (fd < 0) throw VkzError(CannotCreateText(finalPath, Reason(errno)));
    return std::make_unique<PosixGroupFile>(fd, false, hiddenPath, finalPath);
  }

  void Commit() override {
    if (hidden_.empty()) return;
    // Every final name first, so that a refusal replaces nothing.
    ForEachName(hidden_, [&](const std::string& name) { CheckReplaceablePath(PathInFolder(folder_, name)); });
    // Renaming while listing is safe for the names not yet renamed; should a
    // file system skip one anyway, the folder is not empty and is listed again.
    for (int pass = 0; pass < 3; ++pass) {
      ForEachName(hidden_, [&](const std::string& name) { PutInPlace(name); });
      if (::rmdir(hidden_.c_str()) == 0 || errno != ENOTEMPTY) break;
    }
    committed_ = true;
    registration_.reset();
  }

 private:
  void MakeHiddenFolder(const std::string& finalPath) {
    if (!hidden_.empty()) return;
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::string candidate = HiddenNameFor(folder_, "vkz");
      auto registration = std::make_unique<TemporaryName>(candidate, TemporaryKind::Folder);
      if (::mkdir(candidate.c_str(), 0700) == 0) {
        hidden_ = candidate;
        registration_ = std::move(registration);
        return;
      }
      if (errno != EEXIST) throw VkzError(CannotCreateText(finalPath, Reason(errno)));
    }
    throw VkzError(CannotCreateText(finalPath, Reason(EEXIST)));
  }

  void PutInPlace(const std::string& name) {
    const std::string hiddenPath = hidden_ + "/" + name;
    const std::string finalPath = PathInFolder(folder_, name);
    struct stat st {};
    if (::lstat(finalPath.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::chmod(hiddenPath.c_str(), st.st_mode & 01777);
    if (::rename(hiddenPath.c_str(), finalPath.c_str()) != 0) throw VkzError(CannotCreateText(finalPath, Reason(errno)));
  }

  std::string folder_;
  bool anonymous_;
  std::string hidden_;  // empty until the first file
  std::unique_ptr<TemporaryName> registration_;
  bool committed_ = false;
};

}  // namespace

FileInfo PosixFileSystem::Stat(const std::string& path) const {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return InfoOf(st);
}

std::unique_ptr<InputFile> PosixFileSystem::OpenRead(const std::string& path) {
  // Non-blocking, so that a FIFO put in the file's place after it was checked
  // cannot hang the open; the check below then refuses it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) throw VkzError(CannotOpenText(path, Reason(errno)));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw VkzError(NotRegularFileText(path));
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return std::make_unique<PosixInputFile>(fd);
}

void PosixFileSystem::CheckReplaceable(const std::string& path) const { CheckReplaceablePath(path); }

std::unique_ptr<OutputFile> PosixFileSystem::Create(const std::string& path) {
  CheckReplaceablePath(path);
  const std::string folder = FolderOf(path);
  if (anonymousOutputs_) {
    const int fd = OpenAnonymous(folder);
    if (fd >= 0) return std::make_unique<PosixOutputFile>(fd, path);
    if (!AnonymousUnsupported(errno)) throw VkzError(CannotCreateText(path, Reason(errno)));
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temporaryPath = HiddenNameFor(folder, NameOf(path));
    auto registration = std::make_unique<TemporaryName>(temporaryPath, TemporaryKind::File);
    const int fd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd >= 0) return std::make_unique<PosixOutputFile>(fd, path, temporaryPath, std::move(registration));
    if (errno != EEXIST) throw VkzError(CannotCreateText(path, Reason(errno)));
  }
  throw VkzError(CannotCreateText(path, Reason(EEXIST)));
}

std::unique_ptr<OutputGroup> PosixFileSystem::CreateGroup(const std::string& folder) {
  return std::make_unique<PosixOutputGroup>(folder, anonymousOutputs_);
}

}  // namespace vkz
