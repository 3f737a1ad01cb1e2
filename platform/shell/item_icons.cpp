/*
 * Picks an icon for an item id. The desktop, the Computer item, home and drives get fixed theme
 * names; a file-system entry gets a folder icon or the icon of its MIME type. Each theme name is
 * looked up once and then kept. When no name in the list gives an icon, a file icon provider
 * stands in: the one given to SetFallbackIconProvider, or a plain one.
 */
#include "platform/shell/item_icons.h"

#include "platform/shell/entry_facts.h"
#include "platform/shell/item_types.h"
#include "platform/shell/shell_folder.h"

#include <QHash>

namespace vkz::shell {
namespace {

const QAbstractFileIconProvider*& FallbackSlot() {
  // Kept as a plain pointer and never deleted, so the provider must stay alive for as long as
  // icons are asked for.
  static const QAbstractFileIconProvider* provider = nullptr;
  return provider;
}

QIcon Fallback(QAbstractFileIconProvider::IconType type) {
  static const QAbstractFileIconProvider plain;
  const QAbstractFileIconProvider* provider = FallbackSlot() ? FallbackSlot() : &plain;
  return provider->icon(type);
}

QIcon ThemeIcon(const QString& name) {
  // Lookups by theme name are slow enough to be worth keeping.
  static QHash<QString, QIcon> cache;
  // Names that gave no icon are cached as null icons, so a missing theme name is never looked up
  // twice.
  if (auto found = cache.constFind(name); found != cache.constEnd()) return *found;
  const QIcon icon = name.isEmpty() ? QIcon() : QIcon::fromTheme(name);
  cache.insert(name, icon);
  return icon;
}

QIcon Themed(std::initializer_list<QString> names, QAbstractFileIconProvider::IconType fallbackType) {
  for (const QString& name : names) {
    if (QIcon icon = ThemeIcon(name); !icon.isNull()) return icon;
  }
  return Fallback(fallbackType);
}

QIcon EntryIcon(const ItemIdList& absolute, bool open) {
  const EntryFacts facts = ReadEntryFacts(PathOf(absolute));
  if (facts.type == EntryType::Folder) {
    // open picks "folder-open" over "folder"; links to folders count as folders, because
    // ReadEntryFacts follows them.
    return Themed({open ? QStringLiteral("folder-open") : QStringLiteral("folder")}, QAbstractFileIconProvider::Folder);
  }
  const QMimeType mime = MimeTypeOf(absolute.back().text, facts.type);
  // The MIME type's own icon name is tried before its generic one, then the provider's file icon.
  return Themed({mime.iconName(), mime.genericIconName()}, QAbstractFileIconProvider::File);
}

}  // namespace

void SetFallbackIconProvider(const QAbstractFileIconProvider* provider) { FallbackSlot() = provider; }

QIcon ItemIcon(const ItemIdList& absolute, bool open) {
  if (absolute.empty()) return Themed({QStringLiteral("user-desktop")}, QAbstractFileIconProvider::Desktop);
  switch (absolute.back().kind) {
    case IdKind::Computer: return Themed({QStringLiteral("computer")}, QAbstractFileIconProvider::Computer);
    case IdKind::Home: return Themed({QStringLiteral("user-home")}, QAbstractFileIconProvider::Folder);
    case IdKind::Drive: return Themed({QStringLiteral("drive-harddisk")}, QAbstractFileIconProvider::Drive);
    case IdKind::Entry: return EntryIcon(absolute, open);
  }
  return {};
}

}  // namespace vkz::shell
