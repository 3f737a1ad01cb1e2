/*
 * Shows a folder hierarchy as a QTreeWidget whose nodes are built lazily: the top node, for the
 * empty id, is made and expanded at construction, and every other node reads its child folders the
 * first time it is expanded. A selection change goes out through selectionMoved to the linked
 * combo and list, and updating_ makes this view ignore their echoing showFolder calls. With
 * autoRefresh on, a watcher on the selected folder's path leads to rebuildNode, which swaps the
 * node for a fresh one while rebuilding_ silences selection handling. Nodes can be deleted under
 * menus, verbs and edits, so code that has run an event loop finds its node again by absolute id.
 */
#include "ui/browser/t_shell_tree_view.h"

#include "platform/shell/entry_facts.h"
#include "platform/shell/file_names.h"
#include "platform/shell/folder_listing.h"
#include "platform/shell/shell_folder.h"
#include "ui/browser/busy_cursor.h"
#include "ui/browser/folder_items.h"
#include "ui/browser/item_actions.h"
#include "ui/browser/name_edit_delegate.h"
#include "ui/browser/node_icon.h"
#include "ui/browser/rename_error.h"
#include "ui/browser/shown_errors.h"
#include "ui/browser/t_shell_combo_box.h"
#include "ui/browser/t_shell_list_view.h"
#include "ui/browser/update_guard.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <utility>

namespace vkz::browser {
namespace {

// Pixels per tree level, handed to setIndentation.
constexpr int kIndent = 19;

// The static_cast relies on every item of this tree being a ShellTreeNode; in the shown code all
// items come from makeNode, and a null item maps to null.
ShellTreeNode* AsNode(QTreeWidgetItem* item) { return static_cast<ShellTreeNode*>(item); }

// Compares with SameFolder rather than ==, in a linear scan.
bool Contains(const std::vector<shell::ItemIdList>& ids, const shell::ItemIdList& id) {
  for (const shell::ItemIdList& candidate : ids) {
    if (SameFolder(candidate, id)) return true;
  }
  return false;
}

// Looks at direct children only; null means the child's node has not been built or has been
// dropped.
ShellTreeNode* ChildOf(const QTreeWidgetItem* node, std::span<const shell::IdElement> id) {
  for (int i = 0; i < node->childCount(); ++i) {
    if (SameFolder(AsNode(node->child(i))->folder()->absoluteId(), id)) return AsNode(node->child(i));
  }
  return nullptr;
}

// Depth first, a collapsed node ends its branch, so an expanded node under a collapsed one is not
// recorded and will not be re-expanded.
void CollectExpanded(QTreeWidgetItem* node, std::vector<shell::ItemIdList>& expanded) {
  if (!node->isExpanded()) return;
  expanded.push_back(AsNode(node)->folder()->absoluteId());
  for (int i = 0; i < node->childCount(); ++i) CollectExpanded(node->child(i), expanded);
}

// True when the id has to be shortened to reach an existing folder, e.g. an id of 4 elements whose
// last is gone gives 3.
bool FolderHasGone(const TShellFolder& folder) {
  return shell::NearestExistingFolder(folder.absoluteId()).size() != folder.absoluteId().size();
}

}  // namespace

// The timer restarts on each move, so several moves within the delay emit changed once.
// buildTopNode runs after the connections so that expanding and selecting the top node goes
// through populate and selectionMoved.
TShellTreeView::TShellTreeView(QWidget* parent)
    : QTreeWidget(parent), ShellViewBase(this), delegate_(new NameEditDelegate(this)) {
  setItemDelegate(delegate_);
  setHeaderHidden(true);
  setColumnCount(1);
  setIndentation(kIndent);
  setRootIsDecorated(false);
  setEditTriggers(EditKeyPressed);
  setSelectionMode(SingleSelection);
  changeDelay_.setSingleShot(true);
  changeDelay_.setInterval(0);
  // Emits the item current at timeout, not the one that started the timer.
  connect(&changeDelay_, &QTimer::timeout, this, [this] { emit changed(currentItem()); });
  // Clicking a node's expand button fills it through the same populate as expandNode.
  connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { populate(AsNode(item)); });
  connect(this, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* current, QTreeWidgetItem*) { selectionMoved(AsNode(current)); });
  buildTopNode();
}

// LinkViews takes the list first, so the list holds the forward link to this tree.
void TShellTreeView::setShellListView(TShellListView* list) { LinkViews(list, this); }
void TShellTreeView::setShellComboBox(TShellComboBox* combo) { LinkViews(this, combo); }

void TShellTreeView::setAutoRefresh(bool on) {
  autoRefresh_ = on;
  // Turning auto-refresh off gives an empty path and stops the watch.
  restartWatcher();
}

ShellTreeNode* TShellTreeView::topNode() const { return topLevelItemCount() ? AsNode(topLevelItem(0)) : nullptr; }

ShellTreeNode* TShellTreeView::selectedNode() const { return AsNode(currentItem()); }

std::shared_ptr<TShellFolder> TShellTreeView::selectedShellItem() const {
  const ShellTreeNode* node = selectedNode();
  return node ? node->folder() : nullptr;
}

void TShellTreeView::buildTopNode() {
  // The empty id stands for the top of the hierarchy.
  ShellTreeNode* top = makeNode(TShellFolder::fromAbsoluteId({}), true);
  // The top shows normalName in place of the in-folder name makeNode gave it, and cannot be
  // renamed.
  top->setText(0, top->folder()->normalName());
  top->setFlags(top->flags() & ~Qt::ItemIsEditable);
  addTopLevelItem(top);
  // Children exist before selection; setCurrentItem then runs selectionMoved, which pushes the top
  // to the linked views.
  expandNode(top);
  setCurrentItem(top);
}

ShellTreeNode* TShellTreeView::makeNode(std::shared_ptr<TShellFolder> folder, bool withAttributes) {
  auto* node = new ShellTreeNode(std::move(folder));
  const TShellFolder& item = *node->folder();
  // Without attributes a subfolder is assumed, so the button shows and populate will read the
  // folder on expansion.
  const unsigned attributes =
      withAttributes ? item.attributes(shell::kAttrHasSubfolder | shell::kAttrShare) : shell::kAttrHasSubfolder;
  node->setText(0, shell::ShownName(item.inFolderName()));
  node->setIcon(0, NodeIcon(item, attributes & shell::kAttrShare));
  // Editable so that the edit key starts an in-place rename.
  node->setFlags(node->flags() | Qt::ItemIsEditable);
  node->setChildIndicatorPolicy((attributes & shell::kAttrHasSubfolder) ? QTreeWidgetItem::ShowIndicator
                                                                        : QTreeWidgetItem::DontShowIndicator);
  return node;
}

void TShellTreeView::populate(ShellTreeNode* node) {
  if (!node || node->isPopulated()) return;
  // Marked before reading, so each node is read at most once, also when it showed no button and
  // nothing was read.
  node->setPopulated();
  // A node without the button is never read; expanding it only keeps the button hidden.
  if (node->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator) {
    const BusyCursor busy;
    const auto items = ReadFolderItems(node->folder(), objectTypes_, false, true);
    QList<QTreeWidgetItem*> children;
    children.reserve(qsizetype(items.size()));
    for (const auto& item : items) children.append(makeNode(item, true));
    node->addChildren(children);
  }
  // After every expansion attempt the button stays only where there are children.
  node->setChildIndicatorPolicy(node->childCount() ? QTreeWidgetItem::ShowIndicator
                                                   : QTreeWidgetItem::DontShowIndicator);
}

void TShellTreeView::expandNode(ShellTreeNode* node) {
  populate(node);
  node->setExpanded(true);
}

// Walks from the top, at depth d taking the child whose id is the first d elements: for [a,b] that
// is top, then [a], then [a,b]. The empty id gives the top node. Nothing is populated, so an
// unbuilt level gives null.
ShellTreeNode* TShellTreeView::findNode(const shell::ItemIdList& absoluteId) const {
  ShellTreeNode* node = topNode();
  for (size_t depth = 1; node && depth <= absoluteId.size(); ++depth) {
    node = ChildOf(node, Ancestor(absoluteId, depth));
  }
  return node;
}

// A folder that has gone is shown as its nearest existing parent, and the
// nodes of what has gone, the one asked for and the one left, are dropped.
void TShellTreeView::showFolder(const shell::ItemIdList& absoluteId) {
  // Set while this view is itself pushing a folder to the combo or list, whose replies come back
  // here.
  if (updating_) return;
  const shell::ItemIdList existing = shell::NearestExistingFolder(absoluteId);
  const ShellTreeNode* current = selectedNode();
  const shell::ItemIdList left = current ? current->folder()->absoluteId() : shell::ItemIdList{};
  // Already showing the nearest existing folder: the selection stays, but gone nodes are still
  // dropped.
  if (!current || !SameFolder(left, existing)) {
    // The guard keeps the selectionMoved fired by setCurrentItem from pushing back to the linked
    // views; it still restarts the watcher and starts the change delay.
    const UpdateGuard guard(updating_);
    ShellTreeNode* node = topNode();
    // Each ancestor is expanded before its child is looked up; the last node is selected, not
    // expanded. A missing child, such as one filtered out by objectTypes_, ends the walk with null
    // and the selection is cleared.
    for (size_t depth = 1; node && depth <= existing.size(); ++depth) {
      expandNode(node);
      node = ChildOf(node, Ancestor(existing, depth));
    }
    setCurrentItem(node);
    if (node) {
      scrollToItem(node);
    } else {
      clearSelection();
    }
  }
  // Both the requested path and the path just left may hold a gone folder; each is dropped only if
  // the selection is not inside it.
  dropGoneNode(absoluteId);
  if (current) dropGoneNode(left);
}

void TShellTreeView::dropGoneNode(const shell::ItemIdList& absoluteId) {
  // For [a,b,c] with only [a] existing, kept is 1 and the node of [a,b] is dropped, taking [a,b,c]
  // with it.
  const size_t kept = shell::NearestExistingFolder(absoluteId).size();
  if (kept == absoluteId.size()) return;
  ShellTreeNode* gone = findNode(shell::ItemIdList(absoluteId.begin(), absoluteId.begin() + ptrdiff_t(kept + 1)));
  if (!gone) return;
  for (const QTreeWidgetItem* below = selectedNode(); below; below = below->parent()) {
    if (below == gone) return;  // the selection is moved off it first
  }
  QTreeWidgetItem* parent = gone->parent();
  // Deleting an item detaches it from its parent and deletes its whole subtree.
  delete gone;
  // Keeps the rule populate sets: a node with no children shows no button.
  if (parent && parent->childCount() == 0) parent->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}

// Queued: the node is dropped after the selection change that reached it
// has run its course, and found again by id, as it may be gone by then.
void TShellTreeView::leaveGoneNode(const shell::ItemIdList& absoluteId) {
  // Acts only if the node is still selected; an earlier move off it makes this a plain drop.
  ShellTreeNode* node = findNode(absoluteId);
  if (node && node == selectedNode()) {
    const size_t kept = shell::NearestExistingFolder(absoluteId).size();
    // Climbs to the deepest node whose id is no longer than the existing prefix; selecting it runs
    // selectionMoved for a folder that exists.
    QTreeWidgetItem* parent = node;
    while (parent && AsNode(parent)->folder()->absoluteId().size() > kept) parent = parent->parent();
    setCurrentItem(parent);
  }
  dropGoneNode(absoluteId);
}

void TShellTreeView::selectionMoved(ShellTreeNode* node) {
  if (rebuilding_) return;  // nodes are being swapped; the caller settles the selection
  // Only folders are checked. The id, not the pointer, is captured, because the node may be gone
  // when the queued call runs.
  if (!updating_ && node && node->folder()->isFolder() && FolderHasGone(*node->folder())) {
    QTimer::singleShot(0, this, [this, id = node->folder()->absoluteId()] { leaveGoneNode(id); });
    return;
  }
  // Runs even under updating_, so the watch always follows the selection.
  restartWatcher();
  if (!updating_ && node) {
    const UpdateGuard guard(updating_);
    const TShellFolder& item = *node->folder();
    // A selected non-folder shows its parent folder in the linked views.
    const shell::ItemIdList shown = item.isFolder() ? item.absoluteId() : shell::WithoutLast(item.absoluteId());
    if (links_.combo) links_.combo->showFolder(shown);
    if (links_.list) links_.list->showFolder(shown);
  }
  // Starts even for a null node or under updating_, so changed follows every move.
  changeDelay_.start();
}

void TShellTreeView::restartWatcher() {
  const ShellTreeNode* node = selectedNode();
  const QString path = autoRefresh_ && node ? shell::PathOf(node->folder()->absoluteId()) : QString();
  // Re-watching only when the path differs keeps one watch across moves within the same folder.
  if (watchedDirectory() != path) watchFolder(path, this, [this] { folderChanged(); });
}

void TShellTreeView::folderChanged() {
  if (state() == EditingState) {
    // During an edit the change is held by rename_; closeEditor hands folderChanged to
    // rename_.closed.
    rename_.deferChange();
  } else if (ShellTreeNode* selected = selectedNode()) {
    rebuildNode(selected);
  }
}

void TShellTreeView::reexpand(ShellTreeNode* node, const std::vector<shell::ItemIdList>& expanded) {
  if (!Contains(expanded, node->folder()->absoluteId())) return;
  expandNode(node);
  for (int i = 0; i < node->childCount(); ++i) reexpand(AsNode(node->child(i)), expanded);
}

void TShellTreeView::rebuildNode(ShellTreeNode* node) {
  if (!node) return;
  const BusyCursor busy;
  // Ids are taken now because the nodes they came from are deleted below. itemAt(0, 0) is the
  // topmost visible item.
  const shell::ItemIdList selectedId = selectedNode() ? selectedNode()->folder()->absoluteId() : shell::ItemIdList{};
  const bool hadSelection = selectedNode() != nullptr;
  QTreeWidgetItem* top = itemAt(0, 0);
  const shell::ItemIdList topId = top ? AsNode(top)->folder()->absoluteId() : shell::ItemIdList{};
  std::vector<shell::ItemIdList> expanded;
  CollectExpanded(node, expanded);
  {
    // Inserting, deleting and reselecting fire currentItemChanged; selectionMoved returns early
    // under this guard.
    const UpdateGuard guard(rebuilding_);
    const TShellFolder& old = *node->folder();
    // A new folder object is built from the old one's parent and relative id rather than reusing
    // the old object.
    ShellTreeNode* fresh = makeNode(std::make_shared<TShellFolder>(old.parent(), old.relativeId()), true);
    if (node == topNode()) {
      fresh->setText(0, fresh->folder()->normalName());
      fresh->setFlags(fresh->flags() & ~Qt::ItemIsEditable);
    }
    if (QTreeWidgetItem* parent = node->parent()) {
      // The fresh node goes in at the old one's index before that is deleted, so sibling order is
      // kept.
      parent->insertChild(parent->indexOfChild(node), fresh);
    } else {
      insertTopLevelItem(indexOfTopLevelItem(node), fresh);
    }
    populate(fresh);
    reexpand(fresh, expanded);
    delete node;
    // If the selected folder's node cannot be found after the rebuild, the selection becomes null.
    setCurrentItem(hadSelection ? findNode(selectedId) : nullptr);
    if (ShellTreeNode* topAgain = top ? findNode(topId) : nullptr) scrollToItem(topAgain, PositionAtTop);
  }
  // The selection left a folder that has gone: the others follow it.
  if (hadSelection && (!selectedNode() || !SameFolder(selectedNode()->folder()->absoluteId(), selectedId))) {
    // Run here, after the guard, so the watcher and linked views follow the new selection.
    selectionMoved(selectedNode());
  }
}

void TShellTreeView::renameNode(ShellTreeNode* node, const QString& newName) {
  // No-op when the name matches either the shown text or the in-folder name.
  if (!node || newName == node->text(0) || newName == node->folder()->inFolderName()) return;
  if (newName.isEmpty()) ThrowEmptyName();
  TShellFolder& folder = *node->folder();
  switch (folder.rename(newName)) {
    case TShellFolder::RenameResult::Refused: ThrowRenameFailed(newName);
    // A folder that cannot be renamed keeps its node and raises no error.
    case TShellFolder::RenameResult::NotRenamable: return;
    case TShellFolder::RenameResult::Renamed: break;
  }
  const bool wasSelected = node == selectedNode();
  // A newly hidden folder leaves the tree unless otHidden is set; the selection moves to the
  // parent first so it never rests on a deleted node.
  if ((folder.attributes(shell::kAttrHidden) & shell::kAttrHidden) && !(objectTypes_ & otHidden)) {
    if (wasSelected) setCurrentItem(node->parent());
    delete node;
    return;
  }
  node->setText(0, shell::ShownName(folder.inFolderName()));
  // The nodes below still carry the old path: they are read again.
  rebuildNode(node);
  // rebuildNode calls selectionMoved only when the selection's id changed; this call makes the
  // watcher and linked views follow a renamed selected folder in every case.
  if (wasSelected) selectionMoved(selectedNode());
}

void TShellTreeView::mousePressEvent(QMouseEvent* event) {
  // The clicked node becomes current before the base handling, so the context menu opens for it;
  // with rightClickSelect_ off the menu is for the existing selection.
  if (event->button() == Qt::RightButton && rightClickSelect_) {
    if (QTreeWidgetItem* item = itemAt(event->position().toPoint())) setCurrentItem(item);
  }
  QTreeWidget::mousePressEvent(event);
}

void TShellTreeView::contextMenuEvent(QContextMenuEvent* event) {
  if (ShellTreeNode* node = selectedNode()) runMenu(node, event->globalPos());
}

// While the menu is open the watcher may rebuild the node: it is found again
// by its folder's id once the menu has closed.
void TShellTreeView::runMenu(ShellTreeNode* node, const QPoint& globalPos) {
  // The shared_ptr keeps the folder alive even if its node is deleted while the menu is open.
  const std::shared_ptr<TShellFolder> item = node->folder();
  const QString verb = ChooseItemVerb(this, *item, globalPos);
  // An empty verb means the menu closed with nothing chosen.
  if (verb.isEmpty()) return;
  if (ShellTreeNode* again = findNode(item->absoluteId())) runVerb(again, verb);
}

void TShellTreeView::runVerb(ShellTreeNode* node, const QString& verb) {
  const std::shared_ptr<TShellFolder> item = node->folder();
  // Rename is done in place by the delegate, not as a shell verb.
  if (verb == QLatin1String("rename")) {
    editItem(node);
    return;
  }
  FinishEdit(*this);
  ShowingErrors([&] {
    // The verb may run an event loop (the properties dialog, an error box):
    // the node is found again afterwards.
    const shell::VerbResult result = RunItemVerb(this, *item, verb);
    ShellTreeNode* again = findNode(item->absoluteId());
    // The node is removed only when the delete left no path on disk; a cancelled delete or an item
    // without a path keeps its node.
    if (result.done && again && verb == QLatin1String("delete")) {
      const QString path = shell::PathOf(item->absoluteId());
      if (!path.isEmpty() && !shell::PathExists(path)) delete again;
    } else if (result.done && again && verb == QLatin1String("paste")) {
      // After a paste the node is read again so new subfolders show.
      rebuildNode(again);
    }
    ReportProblem(result);
  });
}

bool TShellTreeView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  const bool started = QTreeWidget::edit(index, trigger, event);
  // The edited folder's id is recorded so the rename can find its node again when the editor
  // closes.
  if (started) rename_.started(AsNode(itemFromIndex(index))->folder()->absoluteId());
  return started;
}

void TShellTreeView::commitData(QWidget* editor) {
  // When rename_.keep returns true the base commit does not run, so the model text is not written
  // and the rename is done in closeEditor.
  if (!rename_.keep(editor)) QTreeWidget::commitData(editor);
}

void TShellTreeView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  QTreeWidget::closeEditor(editor, hint);
  ShowingErrors([this] {
    // renameNode gets the node found by id, which may be null, and then returns; the second
    // callback is folderChanged, for the held change.
    rename_.closed([this](const shell::ItemIdList& id, const QString& name) { renameNode(findNode(id), name); },
                   [this] { folderChanged(); });
  });
}

}  // namespace vkz::browser
