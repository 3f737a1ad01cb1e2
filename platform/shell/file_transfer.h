#pragma once
// Cut, copy and paste of files through the clipboard, in the form the
// desktop's file managers exchange them.
#include <QString>
#include <QStringList>
#include <QUrl>

namespace vkz::shell {

// A file URL that carries the path's bytes, and the path a file URL names
// (empty for another kind of URL).
QUrl FileUrlOf(const QString& path);
QString LocalPathOf(const QUrl& url);

void PutFilesOnClipboard(const QStringList& paths, bool cut);
bool ClipboardHasFiles();

struct TransferReport {
  bool changed = false;  // something was copied or moved
  QStringList skipped;   // special files: never read, so neither copied nor removed
  QStringList failed;    // what could not be copied, with the system's reason
  bool complete() const { return skipped.isEmpty() && failed.isEmpty(); }
};

// Copies (or, after a cut, moves) the clipboard's files into the folder. A
// name that is taken gets " (copy)", " (copy 2)", ... Special files are never
// read: links are copied as links, FIFOs, sockets and devices are skipped. A
// move removes only what it has copied, so a folder that held a skipped file
// stays where it was with that file.
TransferReport PasteFilesInto(const QString& folder);

// The same transfer without the clipboard.
TransferReport TransferInto(const QStringList& sources, const QString& folder, bool move);

// What the user is told about a transfer that left something behind; empty
// when it is complete.
QString TransferProblemText(const TransferReport& report);

}  // namespace vkz::shell
