/*
 * Lists the items of rootFolder_ in a QTreeView over a ShellListModel and keeps the linked tree
 * and combo in step. Every change of folder goes through changeFolder, which tells the other views
 * under the updating_ guard so their calls back into showFolder are ignored, then relists with
 * listFolder and restarts the folder watcher. In-place renames are tracked by item in rename_:
 * editing starts in edit, commitData may hold back the model write, and closeEditor applies the
 * name through renameItem. A watcher report that arrives while a name is edited goes to rename_
 * instead of rereading.
 */
#include "ui/browser/t_shell_list_view.h"

#include "platform/shell/file_names.h"
#include "platform/shell/shell_folder.h"
#include "ui/browser/ascii_upper.h"
#include "ui/browser/busy_cursor.h"
#include "ui/browser/column_width.h"
#include "ui/browser/folder_items.h"
#include "ui/browser/item_actions.h"
#include "ui/browser/name_edit_delegate.h"
#include "ui/browser/rename_error.h"
#include "ui/browser/shown_errors.h"
#include "ui/browser/t_shell_combo_box.h"
#include "ui/browser/t_shell_tree_view.h"
#include "ui/browser/update_guard.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <utility>

namespace vkz::browser {

TShellListView::TShellListView(QWidget* parent)
    : QTreeView(parent), ShellViewBase(this), model_(new ShellListModel(this)), delegate_(new NameEditDelegate(this)) {
  setModel(model_);
  setItemDelegate(delegate_);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSortingEnabled(false);
  // Header clicks and view sorting are off: row order comes from ReadFolderItems and sorted_.
  header()->setSectionsClickable(false);
  header()->setStretchLastSection(false);
  setMultiSelect(true);
  setReadOnly(false);
  setHideSelection(false);
  connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.isValid()) activateRow(index.row());
  });
  // Must be set before listFolder, which reads it; the watcher is not started, since auto-refresh
  // is off by default.
  rootFolder_ = TShellFolder::fromAbsoluteId({});
  listFolder();
}

void TShellListView::setShellTreeView(TShellTreeView* tree) { LinkViews(this, tree); }
void TShellListView::setShellComboBox(TShellComboBox* combo) { LinkViews(this, combo); }

void TShellListView::setObjectTypes(TObjectTypes types) {
  if (types == objectTypes_) return;
  objectTypes_ = types;
  listFolder();
}

void TShellListView::setSorted(bool sorted) {
  if (sorted == sorted_) return;
  sorted_ = sorted;
  listFolder();
}

void TShellListView::setReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  // Editing starts with the platform's edit key or a click on an already selected row.
  setEditTriggers(readOnly ? NoEditTriggers : (EditKeyPressed | SelectedClicked));
}

void TShellListView::setHideSelection(bool hide) {
  hideSelection_ = hide;
  QPalette colours = palette();
  const QPalette standard = QApplication::palette(this);
  for (const auto role : {QPalette::Highlight, QPalette::HighlightedText}) {
    // Hiding keeps the standard inactive highlight; showing copies the active highlight into the
    // inactive group, so the selection looks the same without focus.
    colours.setColor(QPalette::Inactive, role,
                     hide ? standard.color(QPalette::Inactive, role) : standard.color(QPalette::Active, role));
  }
  setPalette(colours);
}

void TShellListView::setMultiSelect(bool multi) {
  multiSelect_ = multi;
  setSelectionMode(multi ? ExtendedSelection : SingleSelection);
}

void TShellListView::setDragStarter(DragStarter starter) {
  dragStarter_ = std::move(starter);
  setDragEnabled(bool(dragStarter_));
}

void TShellListView::startDrag(Qt::DropActions) {
  // Cleared first, so the release that ends the drag does not narrow the selection to one row.
  pressedSelectedRow_ = -1;
  if (dragStarter_) dragStarter_();
}

void TShellListView::mousePressEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  const bool plain = event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier;
  // Modified presses and presses off a selected row are left entirely to the toolkit.
  pressedSelectedRow_ = plain && index.isValid() && selectionModel()->isSelected(index) ? index.row() : -1;
  QTreeView::mousePressEvent(event);
}

void TShellListView::mouseReleaseEvent(QMouseEvent* event) {
  // Taken and reset before the base handler runs, so each press is acted on at most once.
  const int row = std::exchange(pressedSelectedRow_, -1);
  QTreeView::mouseReleaseEvent(event);
  // Example: with rows 2, 3 and 5 selected, a press on row 3 released over row 3 leaves only row 3
  // selected; released over row 4, nothing changes.
  if (row < 0 || row >= itemCount() || indexAt(event->position().toPoint()).row() != row) return;
  selectionModel()->select(model_->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TShellListView::setAutoRefresh(bool on) {
  autoRefresh_ = on;
  restartWatcher();
}

int TShellListView::selectedCount() const { return int(selectionModel()->selectedRows(0).size()); }

int TShellListView::firstSelectedIndex() const {
  int first = -1;
  // The smallest top of any valid range, since ranges come in no fixed order; -1 when nothing is
  // selected.
  for (const QItemSelectionRange& range : selectionModel()->selection()) {
    if (range.isValid() && (first < 0 || range.top() < first)) first = range.top();
  }
  return first;
}

const ShellListRow* TShellListView::firstSelectedRow() {
  const int row = firstSelectedIndex();
  if (row < 0) return nullptr;
  // The scratch row is refilled in place, so a pointer from an earlier call now shows this row.
  scratchRow_.index = row;
  scratchRow_.caption = model_->item(row)->inFolderName();
  scratchRow_.subItems = model_->subItems(row);
  return &scratchRow_;
}

std::shared_ptr<TShellFolder> TShellListView::selectedShellItem() {
  const int row = firstSelectedIndex();
  return row < 0 ? nullptr : model_->item(row);
}

std::vector<int> TShellListView::selectedRows() const {
  // Marks first: the selection's ranges may come in any order and overlap.
  std::vector<char> marked(size_t(itemCount()), 0);
  for (const QItemSelectionRange& range : selectionModel()->selection()) {
    if (!range.isValid()) continue;
    // Rows are clamped to the list. Example: ranges 4 to 6 and 2 to 5 mark rows 2 to 6, and each
    // is returned once: 2, 3, 4, 5, 6.
    for (int row = std::max(range.top(), 0); row <= range.bottom() && row < itemCount(); ++row) marked[size_t(row)] = 1;
  }
  std::vector<int> rows;
  for (size_t row = 0; row < marked.size(); ++row) {
    if (marked[row]) rows.push_back(int(row));
  }
  return rows;
}

QString TShellListView::subItemText(int row, int subItem) const {
  if (row < 0 || row >= itemCount()) return QString();
  return model_->columnText(row, subItem + 1);
}

void TShellListView::deselect(const ShellListRow& row) {
  if (row.index < 0 || row.index >= itemCount()) return;
  selectionModel()->select(model_->index(row.index, 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
}

// Goes through showFolder, so it does nothing while this view is updating the others.
void TShellListView::goUp() { showFolder(shell::WithoutLast(rootFolder_->absoluteId())); }

void TShellListView::reread() {
  // The selection is restored by row number, not by item: after relisting the same number may hold
  // another item, and past the end nothing is selected.
  const int noted = firstSelectedIndex();
  clearSelection();
  const shell::ItemIdList shown = rootFolder_->absoluteId();
  // A new item for the same id drops every name and detail the old one kept, and changeFolder
  // relists even though the folder is unchanged.
  changeFolder(TShellFolder::fromAbsoluteId(shown));
  // A folder that has gone gives way to its nearest parent, listed afresh
  // like any other folder change: with nothing selected.
  if (!SameFolder(rootFolder_->absoluteId(), shown)) return;
  if (noted >= 0 && noted < itemCount()) {
    selectionModel()->select(model_->index(noted, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
}

void TShellListView::refButtClick() {
  reread();
  if (links_.combo) links_.combo->update();
}

void TShellListView::upButtSpClick() { goUp(); }

void TShellListView::showFolder(const shell::ItemIdList& absoluteId) {
  if (updating_) return;
  const shell::ItemIdList existing = shell::NearestExistingFolder(absoluteId);
  // The folder compared is the nearest existing one, so a request for a folder that has gone,
  // whose parent is shown, does nothing.
  if (SameFolder(rootFolder_->absoluteId(), existing)) return;
  changeFolder(TShellFolder::fromAbsoluteId(existing));
}

// A folder that has gone is never shown: its nearest existing parent is,
// and the tree and the combo are told the folder asked for, so that the tree
// can drop the nodes of what has gone.
void TShellListView::changeFolder(std::shared_ptr<TShellFolder> folder) {
  FinishEdit(*this);  // a new listing would drop the editor with what was typed
  // While set, showFolder calls coming back from the tree and the combo return at once.
  const UpdateGuard guard(updating_);
  const shell::ItemIdList asked = folder->absoluteId();
  // Only a shorter nearest-existing id means the folder has gone. Example: asked Computer, D:, Old
  // with Old removed gives Computer, D:, which is listed, while the other views are still told the
  // three-element id.
  if (shell::ItemIdList existing = shell::NearestExistingFolder(asked); existing.size() != asked.size()) {
    folder = TShellFolder::fromAbsoluteId(existing);
  }
  if (links_.tree) links_.tree->showFolder(asked);
  if (links_.combo) links_.combo->showFolder(asked);
  rootFolder_ = std::move(folder);
  listFolder();
  restartWatcher();
}

void TShellListView::listFolder() {
  const BusyCursor busy;
  model_->reset({}, {});  // the old items go before the new ones are read
  auto items = ReadFolderItems(rootFolder_, objectTypes_, true, sorted_);
  model_->reset(std::move(items), DefaultColumns(rootFolder_->detailsProvider().get()));
  rebuildColumns();
}

void TShellListView::rebuildColumns() {
  const auto& columns = model_->columns();
  for (size_t i = 0; i < columns.size(); ++i) setColumnWidth(int(i), ColumnWidth(columns[i].heading, *this));
}

// Watched anew even when the folder is the same: it may have been made again.
void TShellListView::restartWatcher() {
  // An empty path goes to watchFolder when auto-refresh is off or there is no root folder.
  const QString path = autoRefresh_ && rootFolder_ ? shell::PathOf(rootFolder_->absoluteId()) : QString();
  watchFolder(path, this, [this] { folderChanged(); });
}

void TShellListView::folderChanged() {
  // A reread now would relist under the open editor; rename_ is told instead, and closeEditor
  // hands it a reread callback.
  if (state() == EditingState) {
    rename_.deferChange();
  } else {
    reread();
  }
}

int TShellListView::findRow(const QString& text, int start, bool wrap) const {
  const int count = itemCount();
  if (count == 0 || text.isEmpty()) return -1;
  // A start outside the list begins at row 0. Example: with five rows, start 3 with wrap tries
  // rows 3, 4, 0, 1, 2; without wrap it tries 3 and 4, then gives -1.
  if (start < 0 || start >= count) start = 0;
  const QString wanted = AsciiUpper(text);
  int row = start;
  do {
    if (AsciiUpper(model_->item(row)->inFolderName()).startsWith(wanted)) return row;
    if (++row == count) {
      if (!wrap) return -1;
      row = 0;
    }
  } while (row != start);
  return -1;
}

int TShellListView::currentRowOrMinus1() const { return currentIndex().isValid() ? currentIndex().row() : -1; }

void TShellListView::selectOnly(int row) {
  const QModelIndex index = model_->index(row, 0);
  // Makes the row both current and the only one selected, so the next typed letter searches from
  // it.
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  scrollTo(index);
}

// With no current row (a folder just listed) the toolkit answers every move
// with the first row; End goes to the last.
QModelIndex TShellListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  if (action == MoveEnd && !currentIndex().isValid() && itemCount() > 0) return model_->index(itemCount() - 1, 0);
  return QTreeView::moveCursor(action, modifiers);
}

void TShellListView::keyboardSearch(const QString& search) {
  if (search.isEmpty()) return;
  // Letters typed further apart than the application's keyboard interval start a new word.
  if (!typedAt_.isValid() || typedAt_.elapsed() > QApplication::keyboardInputInterval()) typed_.clear();
  typedAt_.start();
  // A new word starts after the current row, so pressing a letter again
  // moves on; a longer word goes on matching at the current row.
  const int current = currentRowOrMinus1();
  // Example: with current row 4, a new word "b" searches from row 5; if row 6 matches it becomes
  // current, and "e" typed soon after searches "be" from row 6, staying there if it still matches.
  // With no current row, a new word starts at 0.
  const int start = typed_.isEmpty() ? current + 1 : std::max(current, 0);
  typed_ += search;
  const int row = findRow(typed_, start, true);
  if (row >= 0) selectOnly(row);
}

void TShellListView::renameRow(int row, const QString& newName) {
  if (row < 0 || row >= itemCount()) return;
  renameItem(model_->item(row), newName);
}

void TShellListView::renameItem(const std::shared_ptr<TShellFolder>& item, const QString& newName) {
  // A name equal to the item's name, as held or as shown, is no change and nothing happens.
  if (newName == item->inFolderName() || newName == shell::ShownName(item->inFolderName())) return;
  if (newName.isEmpty()) ThrowEmptyName();
  switch (item->rename(newName)) {
    case TShellFolder::RenameResult::Refused: ThrowRenameFailed(newName);
    case TShellFolder::RenameResult::NotRenamable: return;
    case TShellFolder::RenameResult::Renamed: break;
  }
  // The row is looked up by item, as rows may have moved during the edit.
  const int row = model_->rowOf(*item);
  if (row < 0) {
    reread();  // listed again while the name was edited
  } else if ((item->attributes(shell::kAttrHidden) & shell::kAttrHidden) && !(objectTypes_ & otHidden)) {
    model_->dropRow(row);
  } else {
    model_->rowRenamed(row);
  }
}

void TShellListView::activateRow(int row) {
  if (row < 0 || row >= itemCount()) return;
  const std::shared_ptr<TShellFolder> item = model_->item(row);
  if (item->isFolder()) {
    // A folder becomes the root as a new item built from its absolute id, so its parent is the
    // Desktop item, not the row's folder.
    changeFolder(TShellFolder::fromAbsoluteId(item->absoluteId()));
  } else {
    ShowingErrors([&] { OpenItem(*item); });
  }
}

void TShellListView::keyPressEvent(QKeyEvent* event) {
  // The editor passes on what it does not use; while a name is edited these
  // keys end or belong to the edit, never to the row.
  if (state() == EditingState) {
    switch (event->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Backspace:
      case Qt::Key_F5: return;
      default: QTreeView::keyPressEvent(event); return;
    }
  }
  switch (event->key()) {
    case Qt::Key_Backspace: goUp(); return;
    case Qt::Key_F5: reread(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter acts on the first selected row, not the current one; Alt+Enter shows its properties.
      if (const int row = firstSelectedIndex(); row >= 0) {
        if (event->modifiers() & Qt::AltModifier) {
          const std::shared_ptr<TShellFolder> item = model_->item(row);
          ShowItemProperties(this, *item);
        } else {
          activateRow(row);
        }
      }
      return;
    default: QTreeView::keyPressEvent(event);
  }
}

void TShellListView::contextMenuEvent(QContextMenuEvent* event) {
  // The menu is for the first selected row wherever the click was, and nothing opens without a
  // selection.
  if (const int row = firstSelectedIndex(); row >= 0) runMenu(row, event->globalPos());
}

// The menu runs an event loop of its own, in which the list may be listed
// again: the verb goes to the item the menu was shown for, not to a row.
void TShellListView::runMenu(int row, const QPoint& globalPos) {
  // Holding the item's shared pointer keeps it alive through the menu's own event loop.
  const std::shared_ptr<TShellFolder> item = model_->item(row);
  const QString verb = ChooseItemVerb(this, *item, globalPos);
  if (!verb.isEmpty()) runItemVerb(item, verb);
}

void TShellListView::runVerb(int row, const QString& verb) {
  if (row < 0 || row >= itemCount()) return;
  runItemVerb(model_->item(row), verb);
}

void TShellListView::runItemVerb(const std::shared_ptr<TShellFolder>& item, const QString& verb) {
  // "rename" never reaches the shell: it opens the in-place editor on the item's current row,
  // unless the list is read-only or the item is no longer listed.
  if (verb == QLatin1String("rename")) {
    const int row = model_->rowOf(*item);
    if (!readOnly_ && row >= 0) edit(model_->index(row, 0));
    return;
  }
  ShowingErrors([&] {
    const shell::VerbResult result = RunItemVerb(this, *item, verb);
    // Only a delete or paste that reports done relists the folder.
    if (result.done && (verb == QLatin1String("delete") || verb == QLatin1String("paste"))) reread();
    ReportProblem(result);
  });
}

void TShellListView::commitData(QWidget* editor) {
  // When rename_ keeps the editor's text, the model is not written; the name is applied when the
  // editor closes.
  if (!rename_.keep(editor)) QTreeView::commitData(editor);
}

void TShellListView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  QTreeView::closeEditor(editor, hint);
  // Once the editor is gone, rename_ is given the rename and reread callbacks; they run inside
  // ShowingErrors, so what renameItem throws goes there.
  ShowingErrors([this] {
    rename_.closed([this](const std::shared_ptr<TShellFolder>& item, const QString& name) { renameItem(item, name); },
                   [this] { reread(); });
  });
}

bool TShellListView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  const bool started = QTreeView::edit(index, trigger, event);
  // The item is recorded only when editing really starts, so the name later goes to that item
  // whatever row it then holds.
  if (started) rename_.started(model_->item(index.row()));
  return started;
}

}  // namespace vkz::browser
