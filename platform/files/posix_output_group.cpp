// The files of one archive: each written under its own name in a hidden
// staging folder inside the target folder, then put in place together. The
// commit goes through the names the archive gave, one rename each; a file a
// name replaces is exchanged into the staging folder, where it waits until
// the whole archive is in place. A failure or an interrupt on the way puts
// every file back as it was.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <unordered_set>
#include <vector>

#include "archive/error_texts.h"
#include "core/errors.h"
#include "platform/files/interrupt_cleanup.h"
#include "platform/files/posix_outputs.h"
#include "platform/files/posix_plumbing.h"

namespace vkz {
namespace {

using posix::Folder;
using posix::Reason;

using posix::ThrowCannotCreate;

// A file of the group, finished by its Commit: closed, so that an archive of
// a million files never holds a million descriptors, and so that a late write
// error shows before anything is put in place.
class PosixGroupFile : public OutputFile {
 public:
  PosixGroupFile(std::string finalPath, int fd) : finalPath_(std::move(finalPath)), fd_(fd) {}
  ~PosixGroupFile() override {
    if (fd_ >= 0) ::close(fd_);
  }

  void Write(const uint8_t* data, size_t size) override {
    posix::WriteAll(fd_, data, size, finalPath_);
    written_ += static_cast<int64_t>(size);
  }
  int64_t Size() const override { return written_; }
  void Commit() override { posix::CloseChecked(fd_, finalPath_); }

 private:
  std::string finalPath_;
  int fd_;
  int64_t written_ = 0;
};

// How a name went into place, so that it can be taken back.
enum class Placement : uint8_t { New, Exchanged, MovedAside };

class PosixOutputGroup : public OutputGroup {
 public:
  PosixOutputGroup(std::string folder, const OutputOptions& options)
      : folderPath_(std::move(folder)), options_(options) {}

  ~PosixOutputGroup() override {
    if (!keepStaging_) {
      if (staging_) RemoveFolderAndFiles(staging_->path.c_str());
      if (aside_) RemoveFolderAndFiles(aside_->path.c_str());
    }
  }

  // A name is looked at by itself as long as there are few; for many, the
  // folder's names are read once, and only those it holds are looked at.
  // A name that appears later is still caught when it is put in place.
  void CheckReplaceable(const std::string& name) override {
    // A folder that cannot be opened is reported when the first file is made.
    if (!OpenTarget()) return;
    if (++checked_ > kLooksBeforeListing && ListTarget() && present_.count(name) == 0) return;
    posix::ReplaceableMode(*target_, name, options_.replace);
  }

  std::unique_ptr<OutputFile> Create(const std::string& name) override {
    const std::string finalPath = PathInFolder(folderPath_, name);
    MakeStaging(finalPath);
    // The staging folder is the group's own: a name in it is one of the group's.
    const int fd =
        ::openat(staging_->fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0666);
    if (fd < 0) ThrowCannotCreate(finalPath, errno);
    names_.push_back(name);
    return std::make_unique<PosixGroupFile>(finalPath, fd);
  }

  void Commit() override {
    if (!staging_) return;
    // The data first, in one batch for the whole file system: nothing old is
    // replaced by files whose bytes a crash could still take.
    if (options_.sync && staging_->canSync && ::syncfs(staging_->fd) != 0)
      throw VkzError(ErrorKind::Write, kStreamWriteError, folderPath_, Reason(errno));
    placed_.reserve(names_.size());
    {
      const DeferredInterrupts deferred;
      try {
        for (const std::string& name : names_) {
          placed_.push_back(Place(name));
          if (DeferredInterrupts::Pending() != 0) break;
        }
        if (DeferredInterrupts::Pending() == 0 && options_.sync) posix::SyncFolder(*target_);
      } catch (...) {
        RollBack();
        throw;
      }
      if (DeferredInterrupts::Pending() != 0) {
        RollBack();
        DeferredInterrupts::ActOnPending();
      }
    }
    RemoveSetAside();
  }

 private:
  bool OpenTarget() {
    if (!target_) target_ = posix::OpenFolder(folderPath_);
    return target_ != nullptr;
  }

  // False where the folder cannot be listed.
  bool ListTarget() {
    if (listed_ != Listing::NotYet) return listed_ == Listing::Done;
    listed_ = Listing::Impossible;
    const int fd = ::openat(target_->fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* listing = fd < 0 ? nullptr : ::fdopendir(fd);
    if (listing == nullptr) {
      if (fd >= 0) ::close(fd);
      return false;
    }
    errno = 0;
    while (const dirent* entry = ::readdir(listing)) present_.emplace(entry->d_name);
    if (errno == 0) listed_ = Listing::Done;
    ::closedir(listing);
    return listed_ == Listing::Done;
  }

  // A hidden folder of the group's own in `target_`, registered so that an
  // interrupt before the commit removes it with everything in it.
  std::shared_ptr<const Folder> MakeHiddenFolder(const std::string& finalPath,
                                                 std::unique_ptr<TemporaryName>& registration) {
    if (!OpenTarget()) ThrowCannotCreate(finalPath, errno);
    std::shared_ptr<const Folder> folder;
    const int error = posix::WithFreeHiddenName("vkz", [&](const std::string& name) {
      auto registered = std::make_unique<TemporaryName>(target_->PathOf(name), TemporaryKind::Folder);
      if (::mkdirat(target_->fd, name.c_str(), 0700) != 0) return errno;
      folder = posix::OpenFolder(target_->PathOf(name), target_->fd, name, true);
      if (!folder) {
        const int failed = errno;
        ::unlinkat(target_->fd, name.c_str(), AT_REMOVEDIR);
        return failed == EEXIST ? EIO : failed;
      }
      registration = std::move(registered);
      return 0;
    });
    if (error != 0) ThrowCannotCreate(finalPath, error);
    return folder;
  }

  void MakeStaging(const std::string& finalPath) {
    if (!staging_) staging_ = MakeHiddenFolder(finalPath, stagingRegistration_);
  }

  // Puts the staged file `name` in place: as a new name where there is none,
  // one step; otherwise, when replacing, the file there is kept aside in the
  // staging folder, exchanged for the new one in one step, or where the file
  // system cannot exchange, moved to a second hidden folder first.
  Placement Place(const std::string& name) {
    const std::string finalPath = target_->PathOf(name);
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (posix::MoveIntoPlace(staging_->fd, name, target_->fd, name, false) == 0) return Placement::New;
      if (errno != EEXIST) ThrowCannotCreate(finalPath, errno);
      if (!options_.replace) throw OutputExistsError(finalPath);
      const int mode = posix::ReplaceableMode(*target_, name, true);
      if (mode >= 0) ::fchmodat(staging_->fd, name.c_str(), posix::InheritedBits(mode), 0);
      if (::renameat2(staging_->fd, name.c_str(), target_->fd, name.c_str(), RENAME_EXCHANGE) == 0)
        return Placement::Exchanged;
      if (errno == EINVAL || errno == ENOSYS) return PlaceWithoutFlags(name, finalPath);
      // The name went away in between: try again as new.
      if (errno != ENOENT) ThrowCannotCreate(finalPath, errno);
    }
    ThrowCannotCreate(finalPath, EEXIST);
  }

  // For file systems that know neither flag.
  Placement PlaceWithoutFlags(const std::string& name, const std::string& finalPath) {
    struct stat st {};
    if (::fstatat(target_->fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (posix::MoveIntoPlace(staging_->fd, name, target_->fd, name, false) != 0) ThrowCannotCreate(finalPath, errno);
      return Placement::New;
    }
    if (!aside_) aside_ = MakeHiddenFolder(finalPath, asideRegistration_);
    if (::renameat(target_->fd, name.c_str(), aside_->fd, name.c_str()) != 0) ThrowCannotCreate(finalPath, errno);
    if (::renameat(staging_->fd, name.c_str(), target_->fd, name.c_str()) != 0) {
      const int error = errno;
      ::renameat(aside_->fd, name.c_str(), target_->fd, name.c_str());
      ThrowCannotCreate(finalPath, error);
    }
    return Placement::MovedAside;
  }

  // Takes back what Place did, last first. What cannot be taken back stays
  // where it was kept, and the folder holding it is named.
  void RollBack() {
    bool whole = true;
    for (size_t i = placed_.size(); i-- > 0;) {
      const char* name = names_[i].c_str();
      switch (placed_[i]) {
        case Placement::New: whole &= ::renameat(target_->fd, name, staging_->fd, name) == 0; break;
        case Placement::Exchanged:
          whole &= ::renameat2(staging_->fd, name, target_->fd, name, RENAME_EXCHANGE) == 0;
          break;
        case Placement::MovedAside:
          whole &= ::renameat(target_->fd, name, staging_->fd, name) == 0 &&
                   ::renameat(aside_->fd, name, target_->fd, name) == 0;
          break;
      }
    }
    placed_.clear();
    if (options_.sync) ::fsync(target_->fd);
    if (whole) return;
    keepStaging_ = true;
    stagingRegistration_.reset();
    asideRegistration_.reset();
    const std::string kept = aside_ ? staging_->path + "\" dan \"" + aside_->path : staging_->path;
    throw VkzError(ErrorKind::Create, RollBackFailedText(folderPath_, kept), folderPath_);
  }

  // The archive is in place: what it replaced goes.
  void RemoveSetAside() {
    stagingRegistration_.reset();
    asideRegistration_.reset();
    for (size_t i = 0; i < placed_.size(); ++i) {
      if (placed_[i] == Placement::Exchanged) ::unlinkat(staging_->fd, names_[i].c_str(), 0);
      if (placed_[i] == Placement::MovedAside) ::unlinkat(aside_->fd, names_[i].c_str(), 0);
    }
    ::unlinkat(target_->fd, posix::NameOf(staging_->path).c_str(), AT_REMOVEDIR);
    if (aside_) ::unlinkat(target_->fd, posix::NameOf(aside_->path).c_str(), AT_REMOVEDIR);
    keepStaging_ = true;  // nothing of ours is left in either
  }

  std::string folderPath_;
  OutputOptions options_;
  std::shared_ptr<const Folder> target_;
  std::shared_ptr<const Folder> staging_;  // null until the first file
  std::shared_ptr<const Folder> aside_;    // made only where renames cannot exchange
  std::unique_ptr<TemporaryName> stagingRegistration_;
  std::unique_ptr<TemporaryName> asideRegistration_;
  std::vector<std::string> names_;  // in the order the archive gave them
  std::vector<Placement> placed_;
  bool keepStaging_ = false;

  static constexpr int kLooksBeforeListing = 64;
  enum class Listing { NotYet, Done, Impossible };
  int checked_ = 0;
  Listing listed_ = Listing::NotYet;
  std::unordered_set<std::string> present_;  // the target's names, once listed
};

}  // namespace

std::unique_ptr<OutputGroup> CreateOutputGroup(const std::string& folder, const OutputOptions& options) {
  return std::make_unique<PosixOutputGroup>(folder, options);
}

}  // namespace vkz
