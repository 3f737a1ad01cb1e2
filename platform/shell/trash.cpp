/*
 * Moves a path into a trash: the home trash when the path sits on the same device as the home
 * trash's parent folder, otherwise a per-user trash at the top of the path's own volume.
 * MoveToTrash picks the trash and Prepare makes its files and info folders. ClaimName then
 * reserves a free name by creating its .trashinfo file exclusively, and only after that is the
 * item renamed into files. When the rename fails the claimed info file is removed again. Every
 * failure returns a text built by FailureText, and success returns an empty string.
 */
#include "platform/shell/trash.h"

#include "platform/shell/file_names.h"
#include "platform/shell/known_places.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDateTime>
#include <QDir>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <optional>

namespace vkz::shell {
namespace {

// Caps the names ClaimName tries (name, name.2 … name.10000) before giving up with EEXIST.
constexpr int kMostNamesTried = 10000;

struct Trash {
  QString folder;
  QString top;  // the volume's top folder; empty for the home trash
};

QString FailureText(const QString& path, const QString& why) {
  return QStringLiteral("Cannot move \"%1\" to the trash. %2").arg(ShownName(path), why);
}

// lstat takes a link's own device, not its target's; on failure errno is left set for the caller.
std::optional<dev_t> DeviceOf(const QString& path) {
  struct stat info {};
  if (lstat(EncodeFileName(path).constData(), &info) != 0) return std::nullopt;
  return info.st_dev;
}

// The topmost folder above `path` on the same volume: its mount point.
QString VolumeTop(const QString& path, dev_t device) {
  // Climbs while the parent is on the same device and stops at the first parent on another device
  // or one that cannot be stat'ed: /mnt/usb/a/b on its own volume gives /mnt/usb.
  QString top = ParentPath(path);
  while (top != QLatin1String("/")) {
    const QString up = ParentPath(top);
    if (DeviceOf(up) != device) break;
    top = up;
  }
  return top;
}

bool IsOwnFolder(const QString& path) {
  struct stat info {};
  // A link to a folder fails here, because lstat does not follow it.
  return lstat(EncodeFileName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid();
}

// A volume's trash: .Trash/<uid> when the volume has a shared, sticky
// .Trash folder (not a link), otherwise .Trash-<uid>, made when missing.
std::optional<Trash> VolumeTrash(const QString& top) {
  const QString uid = QString::number(getuid());
  const QString shared = JoinPath(top, QStringLiteral(".Trash"));
  struct stat info {};
  // The shared .Trash counts only as a real directory with the sticky bit.
  if (lstat(EncodeFileName(shared).constData(), &info) == 0 && S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX)) {
    const QString mine = JoinPath(shared, uid);
    // mkdir's result is ignored; an existing folder is fine, and IsOwnFolder decides whether it
    // can be used.
    mkdir(EncodeFileName(mine).constData(), 0700);
    if (IsOwnFolder(mine)) return Trash{mine, top};
  }
  const QString own = JoinPath(top, QStringLiteral(".Trash-") + uid);
  mkdir(EncodeFileName(own).constData(), 0700);
  if (IsOwnFolder(own)) return Trash{own, top};
  return std::nullopt;
}

QString HomeTrashFolder() {
  return JoinPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), QStringLiteral("Trash"));
}

// Makes the trash's two folders; the system's reason when it cannot.
QString Prepare(const Trash& trash) {
  // Only the home trash may lack parent folders; a volume trash was already made by VolumeTrash.
  if (trash.top.isEmpty()) QDir().mkpath(ParentPath(trash.folder));
  for (const QString& folder : {trash.folder, JoinPath(trash.folder, QStringLiteral("files")),
                                JoinPath(trash.folder, QStringLiteral("info"))}) {
    // EEXIST is accepted, but whatever exists must still be a folder owned by the user, or
    // ENOTDIR's text is returned.
    if (mkdir(EncodeFileName(folder).constData(), 0700) != 0 && errno != EEXIST) return SystemText(errno);
    if (!IsOwnFolder(folder)) return SystemText(ENOTDIR);
  }
  return QString();
}

QByteArray InfoText(const QString& path, const Trash& trash) {
  // A volume's trash records the path from the volume's top folder.
  QString recorded = path;
  // Drops the top and its slash: /mnt/usb/a/b under top /mnt/usb records a/b. The home trash and a
  // top of / keep the absolute path.
  if (!trash.top.isEmpty() && trash.top != QLatin1String("/")) recorded = path.mid(trash.top.size() + 1);
  return "[Trash Info]\nPath=" + EncodeFileName(recorded).toPercentEncoding("/") +
         "\nDeletionDate=" + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toLatin1() +
         "\n";
}

// Claims a free name in the trash by making its info file; empty when none is free.
QString ClaimName(const QString& name, const Trash& trash, const QByteArray& info, int& error) {
  for (int n = 1; n <= kMostNamesTried; ++n) {
    const QString candidate = n == 1 ? name : QStringLiteral("%1.%2").arg(name).arg(n);
    const QString infoPath = JoinPath(trash.folder, QStringLiteral("info/") + candidate + QStringLiteral(".trashinfo"));
    // O_EXCL makes creating the info file the claim itself; EEXIST means the name is taken, so the
    // next number is tried.
    const int fd = open(EncodeFileName(infoPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      error = errno;
      return QString();
    }
    const bool written = write(fd, info.constData(), size_t(info.size())) == info.size();
    close(fd);
    struct stat taken {};
    const QString inFiles = JoinPath(trash.folder, QStringLiteral("files/") + candidate);
    // The name is kept only if files/ holds nothing under it either; otherwise the info file is
    // dropped and the loop moves on.
    if (written && lstat(EncodeFileName(inFiles).constData(), &taken) != 0) return candidate;
    unlink(EncodeFileName(infoPath).constData());
    if (!written) {
      // A short write removes the info file and stops with EIO.
      error = EIO;
      return QString();
    }
  }
  error = EEXIST;
  return QString();
}

}  // namespace

QString MoveToTrash(const QString& path) {
  const std::optional<dev_t> device = DeviceOf(path);
  if (!device) return FailureText(path, SystemText(errno));
  Trash trash{HomeTrashFolder(), QString()};
  // The home trash's parent is made first so that its device can be compared with the path's.
  QDir().mkpath(ParentPath(trash.folder));
  // rename cannot cross devices, so a path on another volume goes to that volume's trash.
  if (DeviceOf(ParentPath(trash.folder)) != device) {
    const std::optional<Trash> onVolume = VolumeTrash(VolumeTop(path, *device));
    if (!onVolume) return FailureText(path, QStringLiteral("Its volume has no trash folder that can be used"));
    trash = *onVolume;
  }
  if (const QString why = Prepare(trash); !why.isEmpty()) {
    return FailureText(path,
                       QStringLiteral("The trash folder \"%1\" cannot be used: %2").arg(ShownName(trash.folder), why));
  }
  int error = 0;
  // The name is claimed before the move, so a second move into the same trash cannot pick it too.
  const QString name = ClaimName(LastName(path), trash, InfoText(path, trash), error);
  if (name.isEmpty()) return FailureText(path, SystemText(error));
  const QString inFiles = JoinPath(trash.folder, QStringLiteral("files/") + name);
  if (rename(EncodeFileName(path).constData(), EncodeFileName(inFiles).constData()) != 0) {
    // errno is saved before unlink can change it.
    const int failed = errno;
    unlink(EncodeFileName(JoinPath(trash.folder, QStringLiteral("info/") + name + QStringLiteral(".trashinfo")))
               .constData());
    return FailureText(path, SystemText(failed));
  }
  return QString();
}

}  // namespace vkz::shell
