#include "platform/files/posix_outputs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <unordered_map>

#include "archive/error_texts.h"
#include "core/errors.h"
#include "platform/files/interrupt_cleanup.h"

namespace vkz {
namespace {

std::string Reason(int error) { return std::strerror(error); }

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

// A hidden name beside `name`. The name is shortened so that the result fits
// a name's limit.
std::string HiddenNameFor(const std::string& name) {
  static std::mt19937_64 random{std::random_device{}()};
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string hidden = ".";
  hidden.append(name, 0, 128);
  hidden += '.';
  for (int i = 0; i < 8; ++i) hidden += kLetters[random() % (sizeof kLetters - 1)];
  hidden += ".vkz-part";
  return hidden;
}

// A folder held open, so that each of many files in it costs a lookup of its
// own name only, not of the whole path again.
struct Folder {
  Folder(std::string folderPath, int descriptor) : path(std::move(folderPath)), fd(descriptor) {}
  ~Folder() { ::close(fd); }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  std::string PathOf(const std::string& name) const { return PathInFolder(path, name); }

  std::string path;
  int fd;
};

// Null with errno set when the folder cannot be opened.
std::shared_ptr<const Folder> OpenFolder(const std::string& path) {
  const int fd = ::open(path.empty() ? "." : path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  return std::make_shared<const Folder>(path, fd);
}

// The mode of a regular file `name` in `folder` that may be replaced; refuses
// what the user may not write, as creating it in place would, and anything
// but a regular file or a link; without `replace`, anything at all. Nothing
// there gives -1.
int ReplaceableMode(const Folder& folder, const std::string& name, bool replace) {
  struct stat st {};
  // Nothing there: creating the file reports its own failures.
  if (::fstatat(folder.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return -1;
  if (!replace) throw OutputExistsError(folder.PathOf(name));
  // A link is replaced itself, not what it points to.
  if (S_ISLNK(st.st_mode)) return -1;
  if (!S_ISREG(st.st_mode)) throw VkzError(NotRegularFileText(folder.PathOf(name)));
  if (::faccessat(folder.fd, name.c_str(), W_OK, AT_EACCESS) != 0)
    throw VkzError(CannotCreateText(folder.PathOf(name), Reason(errno)));
  return static_cast<int>(st.st_mode);
}

// A replaced regular file passes its permission bits on, but never the right
// to run as its owner or group: the content is no longer what was trusted.
mode_t InheritedBits(int mode) { return static_cast<mode_t>(mode) & 01777; }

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
int OpenAnonymous(const Folder& folder) {
  static const bool linkable = ::access("/proc/self/fd", X_OK) == 0;
  if (!linkable) {
    errno = EOPNOTSUPP;
    return -1;
  }
  return ::openat(folder.fd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
}

bool AnonymousUnsupported(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

// Links the anonymous file `fd` as `name` in `folder`. Linking the
// descriptor itself takes a privilege (or a recent kernel); its name in /proc
// works for anyone but costs a walk through /proc.
int LinkDescriptor(int fd, const Folder& folder, const std::string& name) {
  static bool descriptorLinks = true;
  if (descriptorLinks) {
    if (::linkat(fd, "", folder.fd, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
    if (errno != ENOENT && errno != EPERM) return -1;
    descriptorLinks = false;
  }
  const std::string source = "/proc/self/fd/" + std::to_string(fd);
  return ::linkat(AT_FDCWD, source.c_str(), folder.fd, name.c_str(), AT_SYMLINK_FOLLOW);
}

[[noreturn]] void ThrowNotPlaced(const std::string& finalPath, int error, bool replace) {
  if (error == EEXIST && !replace) throw OutputExistsError(finalPath);
  throw VkzError(CannotCreateText(finalPath, Reason(error)));
}

// Gives the anonymous file `fd` the name `name` in `folder`, replacing what
// is there unless `replace` is false; errors name `finalPath`.
void LinkAnonymous(int fd, const Folder& folder, const std::string& name, const std::string& finalPath, bool replace) {
  if (LinkDescriptor(fd, folder, name) == 0) return;
  if (errno != EEXIST || !replace) ThrowNotPlaced(finalPath, errno, replace);
  // A link never replaces a name: link a hidden name beside it and rename that.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temporary = HiddenNameFor(name);
    const TemporaryName registered(folder.PathOf(temporary), TemporaryKind::File);
    if (LinkDescriptor(fd, folder, temporary) != 0) {
      if (errno == EEXIST) continue;
      throw VkzError(CannotCreateText(finalPath, Reason(errno)));
    }
    if (::renameat(folder.fd, temporary.c_str(), folder.fd, name.c_str()) != 0) {
      const int error = errno;
      ::unlinkat(folder.fd, temporary.c_str(), 0);
      throw VkzError(CannotCreateText(finalPath, Reason(error)));
    }
    return;
  }
  throw VkzError(CannotCreateText(finalPath, Reason(EEXIST)));
}

// Renames `from` to `to`; without `replace` it fails with EEXIST where `to`
// exists, in the same step, so that nothing created meanwhile is replaced.
int MoveIntoPlace(int fromFolder, const std::string& from, int toFolder, const std::string& to, bool replace) {
  if (replace) return ::renameat(fromFolder, from.c_str(), toFolder, to.c_str());
  if (::renameat2(fromFolder, from.c_str(), toFolder, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  // Not every file system takes the flag; a hard link never replaces either.
  if (::linkat(fromFolder, from.c_str(), toFolder, to.c_str(), 0) != 0) return -1;
  ::unlinkat(fromFolder, from.c_str(), 0);
  return 0;
}

// One output on its own: anonymous until Commit links it over the final
// name, or, where the file system has no anonymous files, a registered
// hidden temporary that Commit renames.
class PosixOutputFile : public OutputFile {
 public:
  PosixOutputFile(std::shared_ptr<const Folder> folder, std::string name, bool replace, int fd,
                  std::string temporary = "", std::unique_ptr<TemporaryName> registration = nullptr)
      : folder_(std::move(folder)),
        name_(std::move(name)),
        replace_(replace),
        fd_(fd),
        temporary_(std::move(temporary)),
        registration_(std::move(registration)) {}

  ~PosixOutputFile() override {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_ && !temporary_.empty()) ::unlinkat(folder_->fd, temporary_.c_str(), 0);
  }

  void Write(const uint8_t* data, size_t size) override {
    WriteAll(fd_, data, size);
    written_ += static_cast<int64_t>(size);
  }

  int64_t Size() const override { return written_; }

  void Commit() override {
    // Checked again: the file there may have changed since the output began.
    const int mode = ReplaceableMode(*folder_, name_, replace_);
    if (mode >= 0) ::fchmod(fd_, InheritedBits(mode));
    if (temporary_.empty()) {
      LinkAnonymous(fd_, *folder_, name_, folder_->PathOf(name_), replace_);
      CloseChecked(fd_);
    } else {
      CloseChecked(fd_);
      if (MoveIntoPlace(folder_->fd, temporary_, folder_->fd, name_, replace_) != 0)
        ThrowNotPlaced(folder_->PathOf(name_), errno, replace_);
    }
    committed_ = true;
  }

 private:
  std::shared_ptr<const Folder> folder_;
  std::string name_;
  bool replace_;
  int fd_;
  std::string temporary_;  // empty for an anonymous file
  std::unique_ptr<TemporaryName> registration_;
  int64_t written_ = 0;
  bool committed_ = false;
};

// A file of a group: written anonymously, or under its own name in the
// group's hidden folder, and given that name there when finished.
class PosixGroupFile : public OutputFile {
 public:
  PosixGroupFile(std::shared_ptr<const Folder> hidden, std::string name, std::string finalPath, int fd, bool anonymous)
      : hidden_(std::move(hidden)),
        name_(std::move(name)),
        finalPath_(std::move(finalPath)),
        fd_(fd),
        anonymous_(anonymous) {}

  ~PosixGroupFile() override {
    if (fd_ < 0) return;
    ::close(fd_);
    if (!anonymous_) ::unlinkat(hidden_->fd, name_.c_str(), 0);
  }

  void Write(const uint8_t* data, size_t size) override {
    WriteAll(fd_, data, size);
    written_ += static_cast<int64_t>(size);
  }

  int64_t Size() const override { return written_; }

  // Closed now: an archive of a million files must not hold a million descriptors.
  void Commit() override {
    // The hidden folder is the group's own: a later file of a name replaces an earlier one.
    if (anonymous_) LinkAnonymous(fd_, *hidden_, name_, finalPath_, true);
    CloseChecked(fd_);
  }

 private:
  std::shared_ptr<const Folder> hidden_;
  std::string name_;
  std::string finalPath_;
  int fd_;
  bool anonymous_;
  int64_t written_ = 0;
};

// Calls `visit` with the name of every entry of `folder` but "." and "..".
void ForEachName(const Folder& folder, const std::function<void(const std::string&)>& visit) {
  const int fd = ::openat(folder.fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* listing = fd < 0 ? nullptr : ::fdopendir(fd);
  if (listing == nullptr) {
    const int error = errno;
    if (fd >= 0) ::close(fd);
    throw VkzError(CannotOpenText(folder.path, Reason(error)));
  }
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
  PosixOutputGroup(std::string folder, bool anonymous, bool replace)
      : folderPath_(std::move(folder)), anonymous_(anonymous), replace_(replace) {}

  ~PosixOutputGroup() override {
    if (hidden_ && !committed_) RemoveFolderAndFiles(hidden_->path.c_str());
  }

  void CheckReplaceable(const std::string& name) override {
    // A folder that cannot be opened is reported when the first file is made.
    if (OpenTarget()) ReplaceableMode(*target_, name, replace_);
  }

  std::unique_ptr<OutputFile> Create(const std::string& name) override {
    const std::string finalPath = PathInFolder(folderPath_, name);
    MakeHiddenFolder(finalPath);
    if (anonymous_) {
      const int fd = OpenAnonymous(*hidden_);
      if (fd >= 0) return std::make_unique<PosixGroupFile>(hidden_, name, finalPath, fd, true);
      if (!AnonymousUnsupported(errno)) throw VkzError(CannotCreateText(finalPath, Reason(errno)));
      anonymous_ = false;
    }
    const int fd =
        ::openat(hidden_->fd, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0666);
    if (fd < 0) throw VkzError(CannotCreateText(finalPath, Reason(errno)));
    return std::make_unique<PosixGroupFile>(hidden_, name, finalPath, fd, false);
  }

  void Commit() override {
    if (!hidden_) return;
    // Every final name first, so that a refusal replaces nothing.
    std::unordered_map<std::string, int> replacedModes;
    ForEachName(*hidden_, [&](const std::string& name) {
      const int mode = ReplaceableMode(*target_, name, replace_);
      if (mode >= 0) replacedModes[name] = mode;
    });
    // Renaming while listing is safe for the names not yet renamed; should a
    // file system skip one anyway, the folder is not empty and is listed again.
    for (int pass = 0; pass < 3; ++pass) {
      ForEachName(*hidden_, [&](const std::string& name) { PutInPlace(name, replacedModes); });
      if (::unlinkat(target_->fd, hiddenName_.c_str(), AT_REMOVEDIR) == 0 || errno != ENOTEMPTY) break;
    }
    committed_ = true;
    registration_.reset();
  }

 private:
  bool OpenTarget() {
    if (!target_) target_ = OpenFolder(folderPath_);
    return target_ != nullptr;
  }

  void MakeHiddenFolder(const std::string& finalPath) {
    if (hidden_) return;
    if (!OpenTarget()) throw VkzError(CannotCreateText(finalPath, Reason(errno)));
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::string name = HiddenNameFor("vkz");
      auto registration = std::make_unique<TemporaryName>(target_->PathOf(name), TemporaryKind::Folder);
      if (::mkdirat(target_->fd, name.c_str(), 0700) != 0) {
        if (errno == EEXIST) continue;
        throw VkzError(CannotCreateText(finalPath, Reason(errno)));
      }
      const int fd = ::openat(target_->fd, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (fd < 0) {
        const int error = errno;
        ::unlinkat(target_->fd, name.c_str(), AT_REMOVEDIR);
        throw VkzError(CannotCreateText(finalPath, Reason(error)));
      }
      hidden_ = std::make_shared<const Folder>(target_->PathOf(name), fd);
      hiddenName_ = name;
      registration_ = std::move(registration);
      return;
    }
    throw VkzError(CannotCreateText(finalPath, Reason(EEXIST)));
  }

  void PutInPlace(const std::string& name, const std::unordered_map<std::string, int>& replacedModes) {
    const auto replaced = replacedModes.find(name);
    if (replaced != replacedModes.end()) ::fchmodat(hidden_->fd, name.c_str(), InheritedBits(replaced->second), 0);
    if (MoveIntoPlace(hidden_->fd, name, target_->fd, name, replace_) != 0)
      ThrowNotPlaced(target_->PathOf(name), errno, replace_);
  }

  std::string folderPath_;
  bool anonymous_;
  bool replace_;
  std::shared_ptr<const Folder> target_;
  std::shared_ptr<const Folder> hidden_;  // null until the first file
  std::string hiddenName_;
  std::unique_ptr<TemporaryName> registration_;
  bool committed_ = false;
};

}  // namespace

void CheckReplaceablePath(const std::string& path, bool replace) {
  const std::shared_ptr<const Folder> folder = OpenFolder(FolderOf(path));
  if (folder) ReplaceableMode(*folder, NameOf(path), replace);
}

std::unique_ptr<OutputFile> CreateOutputFile(const std::string& path, bool anonymous, bool replace) {
  const std::shared_ptr<const Folder> folder = OpenFolder(FolderOf(path));
  if (!folder) throw VkzError(CannotCreateText(path, Reason(errno)));
  const std::string name = NameOf(path);
  ReplaceableMode(*folder, name, replace);
  if (anonymous) {
    const int fd = OpenAnonymous(*folder);
    if (fd >= 0) return std::make_unique<PosixOutputFile>(folder, name, replace, fd);
    if (!AnonymousUnsupported(errno)) throw VkzError(CannotCreateText(path, Reason(errno)));
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temporary = HiddenNameFor(name);
    auto registration = std::make_unique<TemporaryName>(folder->PathOf(temporary), TemporaryKind::File);
    const int fd = ::openat(folder->fd, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd >= 0)
      return std::make_unique<PosixOutputFile>(folder, name, replace, fd, temporary, std::move(registration));
    if (errno != EEXIST) throw VkzError(CannotCreateText(path, Reason(errno)));
  }
  throw VkzError(CannotCreateText(path, Reason(EEXIST)));
}

std::unique_ptr<OutputGroup> CreateOutputGroup(const std::string& folder, bool anonymous, bool replace) {
  return std::make_unique<PosixOutputGroup>(folder, anonymous, replace);
}

}  // namespace vkz
