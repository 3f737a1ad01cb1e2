#pragma once
// A file name is bytes, and not every name is valid UTF-8. Names and paths in
// the namespace are QStrings that keep those bytes exactly: valid UTF-8 is
// decoded as usual, and each byte outside it becomes a lone low surrogate
// (U+DC80 + byte - 0x80), which no decoded text holds. Every call into the
// file system encodes back to the same bytes; only the screen gets a lossy
// form.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace vkz::shell {

QString DecodeFileName(QByteArrayView bytes);
QByteArray EncodeFileName(QStringView name);
// The name as the screen shows it: each byte that is not UTF-8 as U+FFFD.
QString ShownName(const QString& name);

// The folder part of a path ("/" for an item of the root), and the name after
// the last '/'.
QString ParentPath(const QString& path);
QString LastName(const QString& path);

// The system's text for an error number, as the user's locale writes it.
QString SystemText(int error);

}  // namespace vkz::shell
