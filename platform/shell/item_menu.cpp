/*
 * Builds an item's context menu, runs the verbs the namespace carries out itself, and gathers the
 * texts of its properties sheet. Each entry point turns the absolute id into a path with PathOf.
 * That path is empty only for the Computer folder, which therefore gets no open, paste, size or
 * dates. Attributes are asked of the shared Desktop folder, which can answer for any absolute id.
 * Verbs are plain strings, so ItemMenu and InvokeVerb must agree on their spelling.
 */
#include "platform/shell/item_menu.h"

#include "platform/shell/default_action.h"
#include "platform/shell/entry_facts.h"
#include "platform/shell/file_names.h"
#include "platform/shell/file_transfer.h"
#include "platform/shell/item_types.h"
#include "platform/shell/shell_folder.h"
#include "platform/shell/size_text.h"
#include "platform/shell/trash.h"

#include <QDateTime>
#include <QLocale>

namespace vkz::shell {
namespace {

// Asks only for rename and delete rights, so EntryAttributes skips the subfolder and share checks;
// the folder bit still comes back, because it is read from the id.
unsigned AttributesOf(const ItemIdList& absolute) {
  return Folder::Desktop()->attributesOf(absolute, kAttrCanRename | kAttrCanDelete);
}

// Only file-system entries can be cut, copied or deleted; Home, Drive, Computer and the Desktop
// itself cannot.
bool IsEntry(const ItemIdList& absolute) { return !absolute.empty() && absolute.back().kind == IdKind::Entry; }

// A folder receives the pasted files itself; for a file, they go into its parent folder beside it.
QString PasteTarget(const ItemIdList& absolute) {
  const QString path = PathOf(absolute);
  return IsFolderPath(path) ? path : ParentPath(path);
}

}  // namespace

std::vector<MenuEntry> ItemMenu(const ItemIdList& absolute) {
  const QString path = PathOf(absolute);
  const unsigned attributes = AttributesOf(absolute);
  std::vector<MenuEntry> menu;
  if (!path.isEmpty()) menu.push_back({QStringLiteral("open"), QStringLiteral("Open")});
  // An empty entry is a separator; separators are added unconditionally, so the group on either
  // side of one may be empty.
  menu.push_back({});
  if (IsEntry(absolute)) {
    menu.push_back({QStringLiteral("cut"), QStringLiteral("Cut")});
    menu.push_back({QStringLiteral("copy"), QStringLiteral("Copy")});
  }
  // Paste is offered only on an item with a path and the folder bit while the clipboard holds
  // files, though InvokeVerb also pastes beside a file when asked directly.
  if (!path.isEmpty() && (attributes & kAttrFolder) && ClipboardHasFiles()) {
    menu.push_back({QStringLiteral("paste"), QStringLiteral("Paste")});
  }
  menu.push_back({});
  if (IsEntry(absolute) && (attributes & kAttrCanDelete)) {
    menu.push_back({QStringLiteral("delete"), QStringLiteral("Delete")});
  }
  // Only entries can carry the rename bit, which EntryAttributes sets when the parent folder is
  // writable.
  if (attributes & kAttrCanRename) menu.push_back({QStringLiteral("rename"), QStringLiteral("Rename")});
  menu.push_back({});
  menu.push_back({QStringLiteral("properties"), QStringLiteral("Properties")});
  return menu;
}

// An unknown verb, the pathless Computer folder, or cut, copy or delete on a non-entry all give
// the empty result: not done, no problem.
VerbResult InvokeVerb(const ItemIdList& absolute, const QString& verb, const OpenFailed& openFailed) {
  const QString path = PathOf(absolute);
  if (path.isEmpty()) return {};
  if (verb == QLatin1String("open")) {
    // An empty problem means the opener started; a failure after that arrives through openFailed
    // instead.
    const QString problem = OpenWithDefaultApp(path, openFailed);
    return {problem.isEmpty(), problem};
  }
  if (verb == QLatin1String("paste")) {
    const TransferReport report = PasteFilesInto(PasteTarget(absolute));
    // A paste counts as done whenever the report says something changed, even if part of it
    // failed, so the view refreshes and also shows the problem.
    return {report.changed, TransferProblemText(report)};
  }
  if (!IsEntry(absolute)) return {};
  if (verb == QLatin1String("cut") || verb == QLatin1String("copy")) {
    // Cut and copy only fill the clipboard, and the flag tells it which of the two this is; they
    // always report done.
    PutFilesOnClipboard({path}, verb == QLatin1String("cut"));
    return {true, {}};
  }
  if (verb == QLatin1String("delete")) {
    const QString problem = MoveToTrash(path);
    return {problem.isEmpty(), problem};
  }
  return {};
}

ItemProperties PropertiesOf(const ItemIdList& absolute) {
  const QString path = PathOf(absolute);
  const Folder& desktop = *Folder::Desktop();
  ItemProperties properties;
  properties.name = ShownName(desktop.displayNameOf(absolute, kNameInFolder));
  // A virtual folder's parsing name is an id, not a place: it goes by its name.
  const ItemIdList parent = WithoutLast(absolute);
  // The location is the parent's parsing name: for an item on the Desktop, the empty parent gives
  // the desktop folder's path, and for a drive, the parent Computer's name starts with "::{", so
  // the location reads Computer.
  const QString parsing = desktop.displayNameOf(parent, kNameForParsing);
  properties.location =
      ShownName(parsing.startsWith(QLatin1String("::{")) ? desktop.displayNameOf(parent, kNameNormal) : parsing);
  // Only the Computer folder has no path, so it gets a fixed type and no size or dates.
  if (path.isEmpty()) {
    properties.type = QStringLiteral("System Folder");
    return properties;
  }
  const EntryFacts facts = ReadEntryFacts(path);
  const QLocale locale;
  properties.type = ShownName(TypeText(LastName(path), facts.type));
  // Folders show no size; a file shows a rounded size followed by the exact byte count, grouped as
  // the locale groups digits.
  if (facts.type != EntryType::Folder) {
    properties.size = SizeText(facts.size) + QStringLiteral(" (%1 bytes)").arg(locale.toString(facts.size));
  }
  properties.modified = locale.toString(QDateTime::fromMSecsSinceEpoch(facts.modifiedMs), QLocale::LongFormat);
  properties.accessed = locale.toString(QDateTime::fromMSecsSinceEpoch(facts.accessedMs), QLocale::LongFormat);
  return properties;
}

}  // namespace vkz::shell
