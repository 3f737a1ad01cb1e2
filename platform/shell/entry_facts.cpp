#include "platform/shell/entry_facts.h"

#include <QFile>
#include <sys/stat.h>

namespace vkz::shell {
namespace {

EntryType TypeOf(mode_t mode) {
  if (S_ISDIR(mode)) return EntryType::Folder;
  if (S_ISFIFO(mode)) return EntryType::Fifo;
  if (S_ISSOCK(mode)) return EntryType::Socket;
  if (S_ISCHR(mode)) return EntryType::CharDevice;
  if (S_ISBLK(mode)) return EntryType::BlockDevice;
  return EntryType::File;
}

QDateTime FromTimespec(const timespec& time) {
  return QDateTime::fromMSecsSinceEpoch(qint64(time.tv_sec) * 1000 + time.tv_nsec / 1000000);
}

}  // namespace

EntryFacts ReadEntryFacts(const QString& path) {
  EntryFacts facts;
  const QByteArray native = QFile::encodeName(path);
  struct stat link {};
  if (lstat(native.constData(), &link) != 0) return facts;
  struct stat target = link;
  facts.isLink = S_ISLNK(link.st_mode);
  if (facts.isLink && stat(native.constData(), &target) != 0) {
    facts.type = EntryType::BrokenLink;
    target = link;
  } else {
    facts.type = TypeOf(target.st_mode);
  }
  facts.size = target.st_size;
  facts.modified = FromTimespec(target.st_mtim);
  facts.accessed = FromTimespec(target.st_atim);
  facts.mode = target.st_mode;
  facts.owner = target.st_uid;
  return facts;
}

bool IsFolderPath(const QString& path) {
  struct stat info {};
  return stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace vkz::shell
