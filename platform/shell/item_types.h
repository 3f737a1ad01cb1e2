#pragma once
// The type of an item as the desktop names it, without reading the file.
#include "platform/shell/entry_facts.h"

#include <QMimeType>
#include <QString>

namespace vkz::shell {

// A regular file's type comes from its name only; special files get the
// type of their kind, so nothing is ever opened to find it.
QMimeType MimeTypeOf(const QString& fileName, EntryType type);
QString TypeText(const QString& fileName, EntryType type);

}  // namespace vkz::shell
