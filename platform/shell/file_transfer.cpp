/*
 * Copies and moves files between the clipboard and folders. PutFilesOnClipboard writes a URL list
 * and, under the desktop's copied-files type, the word "cut" or "copy" followed by one URL per
 * line. PasteFilesInto reads these back, turns the URLs into local paths and hands them to
 * TransferInto. For each source, TransferInto picks a free target name, tries a rename when
 * moving, and otherwise lets Transfer copy entry by entry, recursing into folders and, for a move,
 * removing each source once it is copied. Every step writes into one TransferReport, which
 * TransferProblemText turns into text for the user.
 */
#include "platform/shell/file_transfer.h"

#include "platform/shell/entry_facts.h"
#include "platform/shell/file_names.h"
#include "platform/shell/known_places.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMimeData>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>

namespace vkz::shell {
namespace {

constexpr const char* kCopiedFilesFormat = "x-special/gnome-copied-files";
// At most this many names or failures are spelled out; the rest are only counted, as in " and 3
// more".
constexpr qsizetype kNamesShown = 10;

QByteArray Native(const QString& path) { return EncodeFileName(path); }

// "name (copy).ext": the copy mark goes before the extension, as the desktop's
// file managers put it.
QString FreeName(const QString& folder, const QString& name) {
  // Searching from index 1 keeps a leading dot in the name, so ".bashrc" has no extension. The
  // first later dot splits, so "a.tar.gz" gives "a" and ".tar.gz", while "a." gets its mark at the
  // end.
  const qsizetype dot = name.indexOf(QLatin1Char('.'), 1);
  const QString base = dot > 0 ? name.left(dot) : name;
  const QString suffix = dot > 0 && dot + 1 < name.size() ? name.mid(dot) : QString();
  QString candidate = JoinPath(folder, name);
  // Trace: with "a.txt" and "a (copy).txt" both taken, copy 1 tries "a (copy).txt" and copy 2
  // gives "a (copy 2).txt". PathExists uses lstat, so a broken link also holds its name.
  for (int copy = 1; PathExists(candidate); ++copy) {
    const QString mark = copy == 1 ? QStringLiteral(" (copy)") : QStringLiteral(" (copy %1)").arg(copy);
    candidate = JoinPath(folder, (suffix.isEmpty() ? name : base) + mark + suffix);
  }
  return candidate;
}

class Transfer {
 public:
  // The report is held by reference and filled by every call, so it must outlive the Transfer.
  Transfer(TransferReport& report, bool move) : report_(report), move_(move) {}

  // Copies `source` to `target`; with a move, removes each source entry once
  // it has been copied. True when everything below `source` was copied.
  bool copy(const QString& source, const QString& target) {
    const EntryFacts facts = ReadEntryFacts(source);
    bool copied = false;
    // Links are tested first, so a link to a folder, like a broken link, is copied as a link and
    // never followed.
    if (facts.isLink) {
      copied = copyLink(source, target);
    } else if (facts.type == EntryType::File) {
      copied = copyFile(source, target, facts.mode);
    } else if (facts.type == EntryType::Folder) {
      copied = copyFolder(source, target, facts.mode);
    } else if (facts.type == EntryType::Missing) {
      fail(source, ENOENT);
    } else {
      report_.skipped.append(source);  // a FIFO would block, a device could be endless
    }
    // copied is false after a skip or a failure anywhere below, so a folder is only removed after
    // every child has been copied and removed.
    if (copied && move_) removeCopied(source, facts);
    return copied;
  }

 private:
  bool fail(const QString& path, int error) {
    // Each failure reads as "name". followed by the reason, and TransferProblemText puts "Cannot
    // copy" before it.
    report_.failed.append(QStringLiteral("\"%1\". %2").arg(ShownName(path), SystemText(error)));
    return false;
  }

  bool copyLink(const QString& source, const QString& target) {
    // readlink writes no terminating zero, so truncating to the length it returns leaves exactly
    // the target text, which QByteArray keeps zero-terminated for symlink.
    QByteArray link(PATH_MAX, '\0');
    const ssize_t length = readlink(Native(source).constData(), link.data(), size_t(link.size()));
    if (length < 0) return fail(source, errno);
    link.truncate(length);
    // The link text is copied unchanged, so a relative link resolves from its new folder.
    if (symlink(link.constData(), Native(target).constData()) != 0) return fail(target, errno);
    report_.changed = true;
    return true;
  }

  bool copyFile(const QString& source, const QString& target, mode_t mode) {
    // O_NOFOLLOW makes the open fail if the source has become a link since ReadEntryFacts looked
    // at it.
    const int in = open(Native(source).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (in < 0) return fail(source, errno);
    // Only the permission bits are kept, and the umask narrows them further. O_EXCL refuses a name
    // that is already taken instead of overwriting it.
    const int out = open(Native(target).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 0777);
    if (out < 0) {
      close(in);
      return fail(target, errno);
    }
    // changed is set as soon as the target exists and stays set even when the partial file is
    // unlinked below.
    report_.changed = true;
    bool copied = copyBytes(in, out, source, target);
    close(in);
    // A failed close can mean unwritten data, so it counts as a failure too, but it is recorded
    // only when nothing failed earlier.
    if (close(out) != 0 && copied) copied = fail(target, errno);
    // A partial copy is not left behind.
    if (!copied) unlink(Native(target).constData());
    return copied;
  }

  bool copyBytes(int in, int out, const QString& source, const QString& target) {
    // One 64 KiB buffer per file; reading loops until read returns 0 at the end of the file.
    std::unique_ptr<char[]> buffer(new char[1 << 16]);
    for (;;) {
      const ssize_t got = read(in, buffer.get(), 1 << 16);
      if (got == 0) return true;
      if (got < 0) {
        if (errno == EINTR) continue;
        return fail(source, errno);
      }
      // write may take fewer bytes than asked, so the inner loop resends the rest; EINTR retries
      // without moving forward.
      for (ssize_t done = 0; done < got;) {
        const ssize_t put = write(out, buffer.get() + done, size_t(got - done));
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return fail(target, errno);
        done += put;
      }
    }
  }

  bool copyFolder(const QString& source, const QString& target, mode_t mode) {
    // S_IRWXU is added so the new folder can be filled and read even when the source folder denies
    // its owner write or search.
    if (mkdir(Native(target).constData(), (mode & 0777) | S_IRWXU) != 0) return fail(target, errno);
    report_.changed = true;
    DIR* dir = opendir(Native(source).constData());
    if (!dir) return fail(source, errno);
    // The names are gathered and the stream is closed before recursing, so no directory stream
    // stays open while subfolders are copied.
    QStringList names;
    while (const dirent* entry = readdir(dir)) {
      const char* name = entry->d_name;
      if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
      names.append(DecodeFileName(name));
    }
    closedir(dir);
    bool all = true;
    // copy comes before && so every child is tried even after one fails; all ends false if any
    // child failed.
    for (const QString& name : names) all = copy(JoinPath(source, name), JoinPath(target, name)) && all;
    return all;
  }

  // Only what was copied goes: a folder is removed only once it is empty.
  void removeCopied(const QString& source, const EntryFacts& facts) {
    const QByteArray path = Native(source);
    // A link to a folder is unlinked; only a real folder, which by now is empty, gets rmdir.
    const bool folder = facts.type == EntryType::Folder && !facts.isLink;
    if ((folder ? rmdir(path.constData()) : unlink(path.constData())) != 0) fail(source, errno);
  }

  TransferReport& report_;
  bool move_;
};

bool IsInside(const QString& path, const QString& folder) {
  const QString clean = QDir::cleanPath(path);
  const QString base = QDir::cleanPath(folder);
  // Whole path parts are compared: "/a/bc" is not inside "/a/b" because it must start with
  // "/a/b/". Since "/" already ends in '/', every absolute path is inside it.
  return clean == base || clean.startsWith(base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/'));
}

QString Quoted(const QStringList& paths) {
  QStringList shown;
  for (qsizetype i = 0; i < paths.size() && i < kNamesShown; ++i) {
    shown.append(QLatin1Char('"') + ShownName(paths[i]) + QLatin1Char('"'));
  }
  QString text = shown.join(QStringLiteral(", "));
  if (paths.size() > kNamesShown) text += QStringLiteral(" and %1 more").arg(paths.size() - kNamesShown);
  return text;
}

}  // namespace

QUrl FileUrlOf(const QString& path) {
  // Each byte of the encoded name is percent-escaped except '/' and the unreserved characters, so
  // a name that is not UTF-8 keeps its bytes: U+DCE9 becomes %E9.
  return QUrl::fromEncoded("file://" + EncodeFileName(path).toPercentEncoding("/"), QUrl::StrictMode);
}

QString LocalPathOf(const QUrl& url) {
  if (!url.isLocalFile()) return QString();
  // The path is taken still percent-encoded, unescaped to raw bytes and then decoded like a name
  // read from disk, so %E9 comes back as U+DCE9.
  return DecodeFileName(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

void PutFilesOnClipboard(const QStringList& paths, bool cut) {
  QList<QUrl> urls;
  QByteArray marked = cut ? "cut" : "copy";
  for (const QString& path : paths) {
    urls.append(FileUrlOf(path));
    marked += '\n' + urls.back().toEncoded();
  }
  // The clipboard takes ownership of the QMimeData.
  auto* data = new QMimeData;
  data->setUrls(urls);
  data->setData(QString::fromLatin1(kCopiedFilesFormat), marked);
  QGuiApplication::clipboard()->setMimeData(data);
}

bool ClipboardHasFiles() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data && data->hasUrls();
}

TransferReport PasteFilesInto(const QString& folder) {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data || !data->hasUrls()) return {};
  // A paste is a move only when the marker starts with "cut"; without the marker, or with "copy",
  // the files are copied.
  const bool cut = data->data(QString::fromLatin1(kCopiedFilesFormat)).startsWith("cut");
  QStringList sources;
  for (const QUrl& url : data->urls()) {
    // URLs that do not name local files give an empty path and are dropped.
    if (const QString path = LocalPathOf(url); !path.isEmpty()) sources.append(path);
  }
  TransferReport report = TransferInto(sources, folder, cut);
  // What was left behind stays on the clipboard, to be pasted again.
  if (report.changed && report.complete() && cut) QGuiApplication::clipboard()->clear();
  return report;
}

TransferReport TransferInto(const QStringList& sources, const QString& folder, bool move) {
  TransferReport report;
  Transfer transfer(report, move);
  for (const QString& source : sources) {
    // A folder pasted into itself would copy itself forever.
    if (IsInside(folder, source)) {
      report.failed.append(QStringLiteral("\"%1\". A folder cannot go into itself").arg(ShownName(source)));
      continue;
    }
    // Moving an item into the folder it already sits in does nothing and records nothing.
    if (move && ParentPath(source) == QDir::cleanPath(folder)) continue;
    const QString target = FreeName(folder, LastName(source));
    // A rename moves the item in one step within one file system. When it fails, for example with
    // EXDEV across file systems, the item is copied and its source removed.
    if (move && rename(Native(source).constData(), Native(target).constData()) == 0) {
      report.changed = true;
      continue;
    }
    // The result is not needed here, because every outcome is in the report.
    transfer.copy(source, target);
  }
  return report;
}

QString TransferProblemText(const TransferReport& report) {
  QStringList lines;
  if (!report.skipped.isEmpty()) {
    lines.append(QStringLiteral("Special files (pipes, sockets, devices) are never read, so these were not copied: %1")
                     .arg(Quoted(report.skipped)));
  }
  // Failures after the tenth are only counted on the line below.
  for (qsizetype i = 0; i < report.failed.size() && i < kNamesShown; ++i) {
    lines.append(QStringLiteral("Cannot copy %1").arg(report.failed[i]));
  }
  if (report.failed.size() > kNamesShown) {
    lines.append(QStringLiteral("and %1 more could not be copied").arg(report.failed.size() - kNamesShown));
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace vkz::shell
