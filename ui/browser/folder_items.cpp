/*
 * Turns a folder into ordered TShellFolder items and picks the list's columns. ReadFolderItems
 * enumerates the shell folder's elements with flags taken from the object types, sorts them with
 * SortElements when asked, then wraps each element as a child item of the folder. DefaultColumns
 * walks the provider's headings from column 0 until a heading is missing or, once a column shown
 * by default has been met, one that is not shown appears.
 */
#include "ui/browser/folder_items.h"

#include <algorithm>

namespace vkz::browser {

void SortElements(const shell::Folder& folder, std::vector<shell::IdElement>& elements, bool foldersFirst) {
  // Keys are made once per name; the sort moves only indexes.
  std::vector<shell::SortKey> keys;
  keys.reserve(elements.size());
  for (const shell::IdElement& element : elements) keys.push_back(folder.sortKeyOf(element));
  std::vector<uint32_t> order(elements.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    // With foldersFirst, a pair that differs in folderHint is ordered by the hint alone, so a
    // folder (true) comes before a non-folder; the sort key decides only within each group.
    if (foldersFirst && elements[a].folderHint != elements[b].folderHint) return elements[a].folderHint;
    return shell::CompareSortKeys(keys[a], keys[b]) < 0;
  });
  std::vector<shell::IdElement> ordered;
  ordered.reserve(elements.size());
  for (const uint32_t index : order) ordered.push_back(std::move(elements[index]));
  elements = std::move(ordered);
}

std::vector<std::shared_ptr<TShellFolder>> ReadFolderItems(const std::shared_ptr<TShellFolder>& folder,
                                                           TObjectTypes types, bool foldersFirst, bool sorted) {
  std::vector<std::shared_ptr<TShellFolder>> items;
  const std::shared_ptr<shell::Folder> shellFolder = folder ? folder->shellFolder() : nullptr;
  if (!shellFolder) return items;
  auto elements = shellFolder->enumObjects(EnumFlagsOf(types));
  if (!elements) return items;
  if (sorted) SortElements(*shellFolder, *elements, foldersFirst);
  items.reserve(elements->size());
  for (shell::IdElement& element : *elements) {
    items.push_back(std::make_shared<TShellFolder>(folder, shell::ItemIdList{std::move(element)}));
  }
  return items;
}

std::vector<ListColumn> DefaultColumns(const shell::Folder* provider) {
  std::vector<ListColumn> columns;
  if (!provider) {
    columns.push_back({0, shell::ColumnHeading{QStringLiteral("Name"), shell::ColumnAlign::Left, 25}});
    return columns;
  }
  bool metShownByDefault = false;
  for (int column = 0;; ++column) {
    const auto heading = provider->headingOf(column);
    if (!heading) break;
    const bool shown = provider->defaultColumnState(column) & shell::kColumnOnByDefault;
    // Leading columns that are not shown by default are still taken; only a hidden column after a
    // shown one ends the list.
    if (metShownByDefault && !shown) break;
    metShownByDefault = metShownByDefault || shown;
    const bool repeated = std::any_of(columns.begin(), columns.end(), [&](const ListColumn& earlier) {
      return earlier.heading.text.compare(heading->text, Qt::CaseInsensitive) == 0;
    });
    if (!heading->text.isEmpty() && !repeated) columns.push_back({column, *heading});
  }
  return columns;
}

}  // namespace vkz::browser
