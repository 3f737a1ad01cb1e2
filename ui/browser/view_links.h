#pragma once
// The links between the three views. Linking one view to another also sets
// the back reference and hands the other view this view's Root; a view that
// goes unlinks itself from the others.
namespace vkz::browser {

class TShellComboBox;
class TShellListView;
class TShellTreeView;

struct ShellViewLinks {
  TShellTreeView* tree = nullptr;
  TShellListView* list = nullptr;
  TShellComboBox* combo = nullptr;
};

void LinkViews(TShellListView* list, TShellTreeView* tree);
void LinkViews(TShellListView* list, TShellComboBox* combo);
void LinkViews(TShellTreeView* tree, TShellComboBox* combo);
// Before a view goes: nothing may keep pointing at it.
void UnlinkView(const ShellViewLinks& links, const void* view);

}  // namespace vkz::browser
