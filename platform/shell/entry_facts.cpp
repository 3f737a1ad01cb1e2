/*
 * Turns lstat and stat results into EntryFacts, and answers two yes-or-no questions about a path:
 * whether it is a folder, following links, and whether anything has the name, not following them.
 * Each name is encoded back to its bytes before the system call.
 */
#include "platform/shell/entry_facts.h"

#include "platform/shell/file_names.h"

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

// Whole milliseconds only; the nanoseconds below a millisecond are dropped, so 1 s and 999900000
// ns give 1999.
qint64 Milliseconds(const timespec& time) { return qint64(time.tv_sec) * 1000 + time.tv_nsec / 1000000; }

}  // namespace

EntryFacts ReadEntryFacts(const QString& path) {
  EntryFacts facts;
  const QByteArray native = EncodeFileName(path);
  struct stat link {};
  // When lstat fails the facts stay at type Missing, with every other field zero.
  if (lstat(native.constData(), &link) != 0) return facts;
  struct stat target = link;
  facts.isLink = S_ISLNK(link.st_mode);
  if (facts.isLink && stat(native.constData(), &target) != 0) {
    facts.type = EntryType::BrokenLink;
    // The facts then describe the link itself, so size is the length of the target text it holds.
    target = link;
  } else {
    facts.type = TypeOf(target.st_mode);
  }
  facts.size = target.st_size;
  facts.modifiedMs = Milliseconds(target.st_mtim);
  facts.accessedMs = Milliseconds(target.st_atim);
  facts.mode = target.st_mode;
  facts.owner = target.st_uid;
  return facts;
}

bool IsFolderPath(const QString& path) {
  struct stat info {};
  return stat(EncodeFileName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool PathExists(const QString& path) {
  struct stat info {};
  return lstat(EncodeFileName(path).constData(), &info) == 0;
}

}  // namespace vkz::shell
