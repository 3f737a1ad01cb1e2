#pragma once
// What the file system says about one entry, read with lstat and stat only:
// special files (FIFOs, sockets, devices) are never opened.
#include <sys/types.h>
#include <QString>

namespace vkz::shell {

enum class EntryType { Missing, Folder, File, BrokenLink, Fifo, Socket, CharDevice, BlockDevice };

struct EntryFacts {
  EntryType type = EntryType::Missing;
  bool isLink = false;
  qint64 size = 0;        // stat length; lstat length for a broken link
  qint64 modifiedMs = 0;  // since the epoch; turned into local time only where shown
  qint64 accessedMs = 0;
  mode_t mode = 0;
  uid_t owner = 0;
};

// A symbolic link to a folder counts as a folder; a broken link, a FIFO, a
// socket or a device as a file of its own type. One lstat, and a stat only
// for a link.
EntryFacts ReadEntryFacts(const QString& path);
// Whether anything, a broken link included, has this name.
bool PathExists(const QString& path);

bool IsFolderPath(const QString& path);

}  // namespace vkz::shell
