#pragma once
// The processing list's add command, over the folder browser's list.
namespace vkz::browser {
class TShellListView;
}

namespace vkz::ui {

class ListPackEntries;

// Takes the browser list's selected rows from the top, whatever order they
// were selected in: each file whose name is not listed yet and whose path is
// a drive path becomes an entry; folders, listed names and other paths are
// skipped without a word. Every row looked at ends deselected. One pass: the
// selection is read once, a listed name (entries added by this command
// included) is a look-up, and the selection is cleared once.
void AddSelectedFiles(browser::TShellListView& list, ListPackEntries& entries);

}  // namespace vkz::ui
