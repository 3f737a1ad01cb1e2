#pragma once
// Cut, copy and paste of files through the clipboard, in the form the
// desktop's file managers exchange them.
#include <QString>
#include <QStringList>

namespace vkz::shell {

void PutFilesOnClipboard(const QStringList& paths, bool cut);
bool ClipboardHasFiles();
// Copies (or, after a cut, moves) the clipboard's files into the folder. A
// name that is taken gets " (copy)", " (copy 2)", ... Special files are never
// read: links are copied as links, FIFOs, sockets and devices are skipped.
bool PasteFilesInto(const QString& folder);

// The same transfer without the clipboard.
bool TransferInto(const QStringList& sources, const QString& folder, bool move);

}  // namespace vkz::shell
