/*
 * Turns the folder browser list's selected rows into processing-list entries, skipping folders,
 * names already listed and paths that are not drive paths, then clears the selection.
 */
#include "ui/windows/add_selected_files.h"

#include "platform/shell/drive_path.h"
#include "ui/browser/t_shell_list_view.h"
#include "ui/widgets/list_pack_entries.h"

namespace vkz::ui {

void AddSelectedFiles(browser::TShellListView& list, ListPackEntries& entries) {
  for (const int row : list.selectedRows()) {
    const browser::TShellFolder& item = *list.item(row);
    const QString name = item.inFolderName();
    if (entries.HasName(name) || item.isFolder()) continue;
    const QString path = item.parsingPath();
    if (shell::IsDrivePath(path)) entries.Append(name, list.subItemText(row, 0), path);
  }
  list.clearSelection();
}

}  // namespace vkz::ui
