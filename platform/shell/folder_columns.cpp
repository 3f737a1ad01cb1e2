/*
 * Describes the detail columns of two kinds of folder, the Computer folder and all others, and
 * fills in the column texts for one item. Headings and texts are both looked up through
 * DefinitionOf, so a column number means the same in each. A number outside the table gives no
 * heading and an empty text. Column 0 is the item's name from the desktop folder. File columns
 * share one EntryFacts read for all requested columns, while drive columns ask QStorageInfo about
 * the volume.
 */
#include "platform/shell/folder_columns.h"

#include "platform/shell/entry_facts.h"
#include "platform/shell/file_names.h"
#include "platform/shell/item_types.h"
#include "platform/shell/shell_folder.h"
#include "platform/shell/size_text.h"

#include <pwd.h>
#include <sys/stat.h>
#include <QDateTime>
#include <QLocale>
#include <QStorageInfo>

namespace vkz::shell {
namespace {

struct ColumnDefinition {
  const char* heading;
  ColumnAlign align;
  int widthChars;
  bool onByDefault;
};

// The index is the column number FileColumnText switches on: 1 Size, 2 Type, 3 Date Modified, 4
// Permissions, 5 Owner.
constexpr ColumnDefinition kFileColumns[] = {
    {"Name", ColumnAlign::Left, 25, true},         {"Size", ColumnAlign::Right, 10, true},
    {"Type", ColumnAlign::Left, 20, true},         {"Date Modified", ColumnAlign::Left, 18, true},
    {"Permissions", ColumnAlign::Left, 12, false}, {"Owner", ColumnAlign::Left, 10, false},
};

// Column numbers for DriveColumnText: 1 Type, 2 Total Size, 3 Free Space, 4 File System.
constexpr ColumnDefinition kComputerColumns[] = {
    {"Name", ColumnAlign::Left, 25, true},         {"Type", ColumnAlign::Left, 14, true},
    {"Total Size", ColumnAlign::Right, 12, true},  {"Free Space", ColumnAlign::Right, 12, true},
    {"File System", ColumnAlign::Left, 10, false},
};

std::optional<ColumnDefinition> DefinitionOf(FolderKind kind, int column) {
  if (column < 0) return std::nullopt;
  if (kind == FolderKind::Computer) {
    if (column >= int(std::size(kComputerColumns))) return std::nullopt;
    return kComputerColumns[column];
  }
  if (column >= int(std::size(kFileColumns))) return std::nullopt;
  return kFileColumns[column];
}

QString PermissionText(mode_t mode) {
  // Only folders get 'd'; links and special files show '-'.
  QString text = S_ISDIR(mode) ? QStringLiteral("d") : QStringLiteral("-");
  const char letters[] = "rwxrwxrwx";
  for (int bit = 0; bit < 9; ++bit) {
    // Mask 0400 is the owner's read bit, and shifting it right walks the nine bits in order, so a
    // file with mode 0754 gives "-rwxr-xr--".
    text += (mode & (0400 >> bit)) ? QLatin1Char(letters[bit]) : QLatin1Char('-');
  }
  return text;
}

QString OwnerText(uid_t owner) {
  // When getpwuid finds no name, the number itself is shown, for example "1001".
  if (const passwd* entry = getpwuid(owner); entry && entry->pw_name) {
    return QString::fromLocal8Bit(entry->pw_name);
  }
  return QString::number(owner);
}

QString FileColumnText(const IdElement& last, const EntryFacts& facts, int column) {
  // The Computer item listed among files has no size or date; only its Type column, 2, says
  // "System Folder".
  if (last.kind == IdKind::Computer) return column == 2 ? QStringLiteral("System Folder") : QString();
  // An entry that is gone or cannot be read shows empty columns.
  if (facts.type == EntryType::Missing) return {};
  switch (column) {
    // Folders show no size; a broken link shows its own length, as EntryFacts records it.
    case 1: return facts.type == EntryType::Folder ? QString() : SizeText(facts.size);
    case 2: return ShownName(TypeText(last.text, facts.type));
    // modifiedMs becomes local time only here, in the user's short date format.
    case 3: return QLocale().toString(QDateTime::fromMSecsSinceEpoch(facts.modifiedMs), QLocale::ShortFormat);
    case 4: return PermissionText(facts.mode);
    case 5: return OwnerText(facts.owner);
    default: return {};
  }
}

QString DriveColumnText(const ItemIdList& absolute, int column) {
  // QStorageInfo is asked about the volume that holds the drive's path.
  const QStorageInfo volume(PathOf(absolute));
  const QLocale locale;
  switch (column) {
    case 1: return QStringLiteral("Local Disk");
    case 2: return locale.formattedDataSize(volume.bytesTotal());
    case 3: return locale.formattedDataSize(volume.bytesAvailable());
    case 4: return QString::fromUtf8(volume.fileSystemType());
    default: return {};
  }
}

}  // namespace

std::optional<ColumnHeading> ColumnHeadingOf(FolderKind kind, int column) {
  const auto definition = DefinitionOf(kind, column);
  if (!definition) return std::nullopt;
  return ColumnHeading{QString::fromLatin1(definition->heading), definition->align, definition->widthChars};
}

unsigned ColumnStateOf(FolderKind kind, int column) {
  const auto definition = DefinitionOf(kind, column);
  return definition && definition->onByDefault ? kColumnOnByDefault : 0;
}

QStringList ItemDetailTexts(FolderKind kind, const ItemIdList& absolute, int first, int count) {
  QStringList texts;
  std::optional<EntryFacts> facts;  // one lstat/stat for all columns
  // An empty id, which ItemIcon draws as the desktop, gets count empty texts.
  if (absolute.empty()) {
    for (int i = 0; i < count; ++i) texts.append(QString());
    return texts;
  }
  // Texts follow the columns in order, so texts[i] belongs to column first + i. For a file, first
  // 2 and count 3 give Type, Date Modified and Permissions.
  for (int column = first; column < first + count; ++column) {
    if (column == 0) {
      // The name comes from the desktop folder in its in-folder form, whatever kind the folder is.
      texts.append(Folder::Desktop()->displayNameOf(absolute, kNameInFolder));
    } else if (!DefinitionOf(kind, column)) {
      texts.append(QString());
    } else if (kind == FolderKind::Computer) {
      texts.append(DriveColumnText(absolute, column));
    } else {
      if (!facts) facts = ReadEntryFacts(PathOf(absolute));
      texts.append(FileColumnText(absolute.back(), *facts, column));
    }
  }
  return texts;
}

}  // namespace vkz::shell
