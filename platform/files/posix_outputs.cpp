#include "platform/files/posix_outputs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "archive/error_texts.h"
#include "core/errors.h"
#include "platform/files/interrupt_cleanup.h"
#include "platform/files/posix_plumbing.h"

namespace vkz {
namespace {

using posix::Folder;
using posix::Reason;

using posix::ThrowCannotCreate;

[[noreturn]] void ThrowNotPlaced(const std::string& finalPath, int error, bool replace) {
  if (error == EEXIST && !replace) throw OutputExistsError(finalPath);
  ThrowCannotCreate(finalPath, error);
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

// Gives the anonymous file `fd` the name `name` in `folder`, replacing what
// is there unless `replace` is false; errors name `finalPath`.
void LinkAnonymous(int fd, const Folder& folder, const std::string& name, const std::string& finalPath, bool replace) {
  if (LinkDescriptor(fd, folder, name) == 0) return;
  if (errno != EEXIST || !replace) ThrowNotPlaced(finalPath, errno, replace);
  // A link never replaces a name: link a hidden name beside it and rename that.
  const int error = posix::WithFreeHiddenName(name, [&](const std::string& temporary) {
    const TemporaryName registered(folder.PathOf(temporary), TemporaryKind::File);
    if (LinkDescriptor(fd, folder, temporary) != 0) return errno;
    if (::renameat(folder.fd, temporary.c_str(), folder.fd, name.c_str()) == 0) return 0;
    const int failed = errno;
    ::unlinkat(folder.fd, temporary.c_str(), 0);
    return failed == EEXIST ? EIO : failed;  // EEXIST would try another name
  });
  if (error != 0) ThrowCannotCreate(finalPath, error);
}

// A close reports the late write errors of some file systems; an anonymous
// file must stay open until it is linked, so a duplicate is closed first.
void CloseDuplicateChecked(int fd, const std::string& path) {
  int duplicate = ::dup(fd);
  if (duplicate < 0) ThrowCannotCreate(path, errno);
  posix::CloseChecked(duplicate, path);
}

// One output on its own: anonymous until Commit links it over the final
// name, or, where the file system has no anonymous files, a registered
// hidden temporary that Commit renames. Its data reaches the disk before it
// gets the name, and the name before Commit returns.
class PosixOutputFile : public OutputFile {
 public:
  PosixOutputFile(std::shared_ptr<const Folder> folder, std::string name, const OutputOptions& options, int fd,
                  std::string temporary = "", std::unique_ptr<TemporaryName> registration = nullptr)
      : folder_(std::move(folder)),
        name_(std::move(name)),
        path_(folder_->PathOf(name_)),
        options_(options),
        fd_(fd),
        temporary_(std::move(temporary)),
        registration_(std::move(registration)) {}

  ~PosixOutputFile() override {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_ && !temporary_.empty()) ::unlinkat(folder_->fd, temporary_.c_str(), 0);
  }

  void Write(const uint8_t* data, size_t size) override {
    posix::WriteAll(fd_, data, size, path_);
    written_ += static_cast<int64_t>(size);
  }

  int64_t Size() const override { return written_; }

  void Commit() override {
    // Checked again: the file there may have changed since the output began.
    const int mode = posix::ReplaceableMode(*folder_, name_, options_.replace);
    if (mode >= 0) ::fchmod(fd_, posix::InheritedBits(mode));
    if (options_.sync) posix::SyncData(fd_, path_);
    if (temporary_.empty()) {
      CloseDuplicateChecked(fd_, path_);
      LinkAnonymous(fd_, *folder_, name_, path_, options_.replace);
      // The duplicate's close was the check, before the name was taken: a
      // failure now would report a run whose output is already in place.
      ::close(std::exchange(fd_, -1));
    } else {
      posix::CloseChecked(fd_, path_);
      if (posix::MoveIntoPlace(folder_->fd, temporary_, folder_->fd, name_, options_.replace) != 0)
        ThrowNotPlaced(path_, errno, options_.replace);
    }
    committed_ = true;
    if (options_.sync) posix::SyncFolder(*folder_, path_);
  }

 private:
  std::shared_ptr<const Folder> folder_;
  std::string name_;
  std::string path_;
  OutputOptions options_;
  int fd_;
  std::string temporary_;  // empty for an anonymous file
  std::unique_ptr<TemporaryName> registration_;
  int64_t written_ = 0;
  bool committed_ = false;
};

}  // namespace

void CheckReplaceablePath(const std::string& path, bool replace) {
  const std::shared_ptr<const Folder> folder = posix::OpenFolder(posix::FolderOf(path));
  if (folder) posix::ReplaceableMode(*folder, posix::NameOf(path), replace);
}

std::unique_ptr<OutputFile> CreateOutputFile(const std::string& path, const OutputOptions& options) {
  const std::shared_ptr<const Folder> folder = posix::OpenFolder(posix::FolderOf(path));
  if (!folder) ThrowCannotCreate(path, errno);
  const std::string name = posix::NameOf(path);
  posix::ReplaceableMode(*folder, name, options.replace);
  if (options.anonymous) {
    const int fd = OpenAnonymous(*folder);
    if (fd >= 0) return std::make_unique<PosixOutputFile>(folder, name, options, fd);
    if (!AnonymousUnsupported(errno)) ThrowCannotCreate(path, errno);
  }
  std::unique_ptr<OutputFile> created;
  const int error = posix::WithFreeHiddenName(name, [&](const std::string& temporary) {
    auto registration = std::make_unique<TemporaryName>(folder->PathOf(temporary), TemporaryKind::File);
    const int fd = ::openat(folder->fd, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) return errno;
    created = std::make_unique<PosixOutputFile>(folder, name, options, fd, temporary, std::move(registration));
    return 0;
  });
  if (error != 0) ThrowCannotCreate(path, error);
  return created;
}

}  // namespace vkz
