#pragma once
// Reading a folder into items, in display order.
#include "ui/browser/object_types.h"
#include "ui/browser/shell_list_model.h"
#include "ui/browser/t_shell_folder.h"

#include <memory>
#include <vector>

namespace vkz::browser {

// Orders elements by the folder's comparison on column 0; with foldersFirst,
// every folder comes before every non-folder.
void SortElements(const shell::Folder& folder, std::vector<shell::IdElement>& elements, bool foldersFirst);

// The folder's items of the given types; empty when it cannot be read.
std::vector<std::shared_ptr<TShellFolder>> ReadFolderItems(const std::shared_ptr<TShellFolder>& folder,
                                                           TObjectTypes types, bool foldersFirst, bool sorted);

// The list's columns: the provider's headings in order until, after a column
// shown by default, one that is not; empty and repeated headings skipped.
std::vector<ListColumn> DefaultColumns(const shell::Folder* provider);

}  // namespace vkz::browser
