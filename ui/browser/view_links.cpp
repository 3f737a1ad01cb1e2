/*
 * Joins the list, tree and combo views in pairs through the pointer slots in each view's
 * ShellViewLinks, keeping every link two-sided. One Link template serves all three pairs through
 * pointers to members. UnlinkView clears, in each view named by a link set, every slot that points
 * at the given view.
 */
#include "ui/browser/view_links.h"

#include "ui/browser/t_shell_combo_box.h"
#include "ui/browser/t_shell_list_view.h"
#include "ui/browser/t_shell_tree_view.h"

namespace vkz::browser {
namespace {

// Points `from`'s slot at `to` and `to`'s back slot at `from`, clearing the
// stale back references of the views they pointed at before.
template <typename A, typename B>
void Link(A* from, B* to, B* ShellViewLinks::*forward, A* ShellViewLinks::*back) {
  // Relinking the same pair is a no-op, so the target's root is not handed over again.
  if (!from || from->viewLinks().*forward == to) return;
  if (B* old = from->viewLinks().*forward) old->viewLinks().*back = nullptr;
  if (to) {
    // Each link is one to one: if list L1 was linked to tree T, linking L2 to T clears L1's tree
    // slot.
    if (A* oldBack = to->viewLinks().*back) oldBack->viewLinks().*forward = nullptr;
    to->viewLinks().*back = from;
    // The target takes the linking view's root.
    to->setRoot(from->root());
  }
  // A null target just unlinks.
  from->viewLinks().*forward = to;
}

}  // namespace

void LinkViews(TShellListView* list, TShellTreeView* tree) {
  Link(list, tree, &ShellViewLinks::tree, &ShellViewLinks::list);
}

void LinkViews(TShellListView* list, TShellComboBox* combo) {
  Link(list, combo, &ShellViewLinks::combo, &ShellViewLinks::list);
}

void LinkViews(TShellTreeView* tree, TShellComboBox* combo) {
  Link(tree, combo, &ShellViewLinks::combo, &ShellViewLinks::tree);
}

// Compares addresses as void*, so one function serves all three view types; only views named in
// links are visited.
void UnlinkView(const ShellViewLinks& links, const void* view) {
  auto forget = [view](ShellViewLinks& other) {
    if (other.tree == view) other.tree = nullptr;
    if (other.list == view) other.list = nullptr;
    if (other.combo == view) other.combo = nullptr;
  };
  if (links.tree) forget(links.tree->viewLinks());
  if (links.list) forget(links.list->viewLinks());
  if (links.combo) forget(links.combo->viewLinks());
}

}  // namespace vkz::browser
