/*
 * Turns an entry's name and kind into a MIME type and a readable type name without opening the
 * file. Special kinds map to fixed inode types and fixed texts. Only regular files and missing
 * entries are matched, by their name's extension, through the MIME database.
 */
#include "platform/shell/item_types.h"

#include <QMimeDatabase>

namespace vkz::shell {

QMimeType MimeTypeOf(const QString& fileName, EntryType type) {
  const QMimeDatabase database;
  switch (type) {
    case EntryType::Folder: return database.mimeTypeForName(QStringLiteral("inode/directory"));
    case EntryType::Fifo: return database.mimeTypeForName(QStringLiteral("inode/fifo"));
    case EntryType::Socket: return database.mimeTypeForName(QStringLiteral("inode/socket"));
    case EntryType::CharDevice: return database.mimeTypeForName(QStringLiteral("inode/chardevice"));
    case EntryType::BlockDevice: return database.mimeTypeForName(QStringLiteral("inode/blockdevice"));
    case EntryType::BrokenLink: return database.mimeTypeForName(QStringLiteral("inode/symlink"));
    case EntryType::File:
    case EntryType::Missing: break;
  }
  // MatchExtension looks at the name alone, so content is never read, even for a file that exists.
  return database.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
}

QString TypeText(const QString& fileName, EntryType type) {
  switch (type) {
    case EntryType::Folder: return QStringLiteral("Folder");
    case EntryType::Fifo: return QStringLiteral("Pipe");
    case EntryType::Socket: return QStringLiteral("Socket");
    case EntryType::CharDevice: return QStringLiteral("Character Device");
    case EntryType::BlockDevice: return QStringLiteral("Block Device");
    case EntryType::BrokenLink: return QStringLiteral("Broken Link");
    case EntryType::File:
    case EntryType::Missing: break;
  }
  const QMimeType mime = MimeTypeOf(fileName, type);
  // The default type means nothing matched the name, so its comment is not used.
  if (!mime.isDefault() && !mime.comment().isEmpty()) return mime.comment();
  const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
  // Otherwise the extension names the type: "notes.xyz" gives "XYZ File", while ".bashrc" (dot at
  // 0) or a trailing dot gives plain "File".
  if (dot > 0 && dot + 1 < fileName.size()) return fileName.mid(dot + 1).toUpper() + QStringLiteral(" File");
  return QStringLiteral("File");
}

}  // namespace vkz::shell
