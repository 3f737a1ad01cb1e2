#pragma once
// What the file system says about one entry, read with lstat and stat only:
// special files (FIFOs, sockets, devices) are never opened.
#include <QDateTime>
#include <QString>
#include <sys/types.h>

namespace vkz::shell {

enum class EntryType { Missing, Folder, File, BrokenLink, Fifo, Socket, CharDevice, BlockDevice };

struct EntryFacts {
  EntryType type = EntryType::Missing;
  bool isLink = false;
  qint64 size = 0;  // stat length; lstat length for a broken link
  QDateTime modified;
  QDateTime accessed;
  mode_t mode = 0;
  uid_t owner = 0;
};

// A symbolic link to a folder counts as a folder; a broken link, a FIFO, a
// socket or a device as a file of its own type.
EntryFacts ReadEntryFacts(const QString& path);

bool IsFolderPath(const QString& path);

}  // namespace vkz::shell
