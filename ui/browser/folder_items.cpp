#include "ui/browser/folder_items.h"

#include <algorithm>

namespace vkz {

void SortElements(const shell::Folder& folder, std::vector<shell::IdElement>& elements, bool foldersFirst) {
  struct Keyed {
    bool nonFolder;
    shell::SortKey key;
    size_t index;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(elements.size());
  for (size_t i = 0; i < elements.size(); ++i) {
    keyed.push_back({foldersFirst && !elements[i].folderHint, folder.sortKeyOf(elements[i]), i});
  }
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (a.nonFolder != b.nonFolder) return b.nonFolder;
    return shell::CompareSortKeys(a.key, b.key) < 0;
  });
  std::vector<shell::IdElement> ordered;
  ordered.reserve(elements.size());
  for (const Keyed& entry : keyed) ordered.push_back(std::move(elements[entry.index]));
  elements = std::move(ordered);
}

std::vector<std::shared_ptr<TShellFolder>> ReadFolderItems(const std::shared_ptr<TShellFolder>& folder,
                                                           TObjectTypes types, bool foldersFirst,
                                                           bool sorted) {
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
    if (metShownByDefault && !shown) break;
    metShownByDefault = metShownByDefault || shown;
    const bool repeated = std::any_of(columns.begin(), columns.end(), [&](const ListColumn& earlier) {
      return earlier.heading.text.compare(heading->text, Qt::CaseInsensitive) == 0;
    });
    if (!heading->text.isEmpty() && !repeated) columns.push_back({column, *heading});
  }
  return columns;
}

}  // namespace vkz
