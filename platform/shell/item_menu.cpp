#include "platform/shell/item_menu.h"

#include "platform/shell/default_action.h"
#include "platform/shell/entry_facts.h"
#include "platform/shell/file_transfer.h"
#include "platform/shell/item_types.h"
#include "platform/shell/shell_folder.h"
#include "platform/shell/size_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

namespace vkz::shell {
namespace {

unsigned AttributesOf(const ItemIdList& absolute) {
  return Folder::Desktop()->attributesOf(absolute, kAttrCanRename | kAttrCanDelete);
}

bool IsEntry(const ItemIdList& absolute) {
  return !absolute.empty() && absolute.back().kind == IdKind::Entry;
}

QString PasteTarget(const ItemIdList& absolute) {
  const QString path = PathOf(absolute);
  return IsFolderPath(path) ? path : QFileInfo(path).path();
}

}  // namespace

std::vector<MenuEntry> ItemMenu(const ItemIdList& absolute) {
  const QString path = PathOf(absolute);
  const unsigned attributes = AttributesOf(absolute);
  std::vector<MenuEntry> menu;
  if (!path.isEmpty()) menu.push_back({QStringLiteral("open"), QStringLiteral("Open")});
  menu.push_back({});
  if (IsEntry(absolute)) {
    menu.push_back({QStringLiteral("cut"), QStringLiteral("Cut")});
    menu.push_back({QStringLiteral("copy"), QStringLiteral("Copy")});
  }
  if (!path.isEmpty() && (attributes & kAttrFolder) && ClipboardHasFiles()) {
    menu.push_back({QStringLiteral("paste"), QStringLiteral("Paste")});
  }
  menu.push_back({});
  if (IsEntry(absolute) && (attributes & kAttrCanDelete)) {
    menu.push_back({QStringLiteral("delete"), QStringLiteral("Delete")});
  }
  if (attributes & kAttrCanRename) menu.push_back({QStringLiteral("rename"), QStringLiteral("Rename")});
  menu.push_back({});
  menu.push_back({QStringLiteral("properties"), QStringLiteral("Properties")});
  return menu;
}

bool InvokeVerb(const ItemIdList& absolute, const QString& verb) {
  const QString path = PathOf(absolute);
  if (path.isEmpty()) return false;
  if (verb == QLatin1String("open")) return OpenWithDefaultApp(path);
  if (verb == QLatin1String("paste")) return PasteFilesInto(PasteTarget(absolute));
  if (!IsEntry(absolute)) return false;
  if (verb == QLatin1String("cut") || verb == QLatin1String("copy")) {
    PutFilesOnClipboard({path}, verb == QLatin1String("cut"));
    return true;
  }
  if (verb == QLatin1String("delete")) {
    // The home trash is made inside the data folder, which a new account may lack.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    return QFile::moveToTrash(path);
  }
  return false;
}

ItemProperties PropertiesOf(const ItemIdList& absolute) {
  const QString path = PathOf(absolute);
  const Folder& desktop = *Folder::Desktop();
  ItemProperties properties;
  properties.name = desktop.displayNameOf(absolute, kNameInFolder);
  properties.location = desktop.displayNameOf(WithoutLast(absolute), kNameForParsing);
  if (path.isEmpty()) {
    properties.type = QStringLiteral("System Folder");
    return properties;
  }
  const EntryFacts facts = ReadEntryFacts(path);
  const QLocale locale;
  properties.type = TypeText(QFileInfo(path).fileName(), facts.type);
  if (facts.type != EntryType::Folder) {
    properties.size = SizeText(facts.size) + QStringLiteral(" (%1 bytes)").arg(locale.toString(facts.size));
  }
  properties.modified = locale.toString(facts.modified, QLocale::LongFormat);
  properties.accessed = locale.toString(facts.accessed, QLocale::LongFormat);
  return properties;
}

}  // namespace vkz::shell
