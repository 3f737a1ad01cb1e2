#include "ui/browser/t_shell_list_view.h"

#include "platform/shell/shell_folder.h"
#include "ui/browser/ascii_upper.h"
#include "ui/browser/busy_cursor.h"
#include "ui/browser/folder_items.h"
#include "ui/browser/item_actions.h"
#include "ui/browser/rename_error.h"
#include "ui/browser/t_shell_change_notifier.h"
#include "ui/browser/t_shell_combo_box.h"
#include "ui/browser/t_shell_tree_view.h"
#include "ui/browser/update_guard.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <utility>

namespace vkz {

TShellListView::TShellListView(QWidget* parent) : QTreeView(parent), model_(new ShellListModel(this)) {
  setModel(model_);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSortingEnabled(false);
  header()->setSectionsClickable(false);
  header()->setStretchLastSection(false);
  setMultiSelect(true);
  setReadOnly(false);
  setHideSelection(false);
  connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.isValid()) activateRow(index.row());
  });
  rootFolder_ = TShellFolder::fromAbsoluteId({});
  listFolder();
}

TShellListView::~TShellListView() {
  notifier_.reset();
  UnlinkView(links_, this);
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
  setEditTriggers(readOnly ? NoEditTriggers : (EditKeyPressed | SelectedClicked));
}

void TShellListView::setHideSelection(bool hide) {
  hideSelection_ = hide;
  QPalette colours = palette();
  const QPalette standard = QApplication::palette(this);
  for (const auto role : {QPalette::Highlight, QPalette::HighlightedText}) {
    colours.setColor(QPalette::Inactive, role,
                     hide ? standard.color(QPalette::Inactive, role) : standard.color(QPalette::Active, role));
  }
  setPalette(colours);
}

void TShellListView::setMultiSelect(bool multi) {
  multiSelect_ = multi;
  setSelectionMode(multi ? ExtendedSelection : SingleSelection);
}

void TShellListView::setAutoRefresh(bool on) {
  autoRefresh_ = on;
  restartWatcher();
}

int TShellListView::selectedCount() const { return int(selectionModel()->selectedRows(0).size()); }

int TShellListView::firstSelectedIndex() const {
  int first = -1;
  for (const QItemSelectionRange& range : selectionModel()->selection()) {
    if (range.isValid() && (first < 0 || range.top() < first)) first = range.top();
  }
  return first;
}

const ShellListRow* TShellListView::firstSelectedRow() {
  const int row = firstSelectedIndex();
  if (row < 0) return nullptr;
  scratchRow_.index = row;
  scratchRow_.caption = model_->item(row)->inFolderName();
  scratchRow_.subItems = model_->subItems(row);
  return &scratchRow_;
}

std::shared_ptr<TShellFolder> TShellListView::selectedShellItem() {
  const int row = firstSelectedIndex();
  return row < 0 ? nullptr : model_->item(row);
}

void TShellListView::deselect(const ShellListRow& row) {
  if (row.index < 0 || row.index >= itemCount()) return;
  selectionModel()->select(model_->index(row.index, 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
}

void TShellListView::goUp() { showFolder(shell::WithoutLast(rootFolder_->absoluteId())); }

void TShellListView::reread() {
  const int noted = firstSelectedIndex();
  clearSelection();
  changeFolder(TShellFolder::fromAbsoluteId(rootFolder_->absoluteId()));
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
  if (updating_ || SameFolder(rootFolder_->absoluteId(), absoluteId)) return;
  changeFolder(TShellFolder::fromAbsoluteId(absoluteId));
}

void TShellListView::changeFolder(std::shared_ptr<TShellFolder> folder) {
  const UpdateGuard guard(updating_);
  if (links_.tree) links_.tree->showFolder(folder->absoluteId());
  if (links_.combo) links_.combo->showFolder(folder->absoluteId());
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
  const int charWidth = fontMetrics().horizontalAdvance(QLatin1Char('X'));
  const auto& columns = model_->columns();
  for (size_t i = 0; i < columns.size(); ++i) setColumnWidth(int(i), columns[i].heading.widthChars * charWidth);
}

void TShellListView::restartWatcher() {
  notifier_.reset();
  if (!autoRefresh_ || !rootFolder_) return;
  const QString path = shell::PathOf(rootFolder_->absoluteId());
  if (path.isEmpty()) return;
  notifier_ = std::make_unique<TShellChangeNotifier>(path, [this] { reread(); }, this);
}

int TShellListView::findRow(const QString& text, int start, bool wrap) const {
  const int count = itemCount();
  if (count == 0 || text.isEmpty()) return -1;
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

int TShellListView::currentRowOrMinus1() const {
  return currentIndex().isValid() ? currentIndex().row() : -1;
}

void TShellListView::selectOnly(int row) {
  const QModelIndex index = model_->index(row, 0);
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  scrollTo(index);
}

void TShellListView::keyboardSearch(const QString& search) {
  if (search.isEmpty()) return;
  if (!typedAt_.isValid() || typedAt_.elapsed() > QApplication::keyboardInputInterval()) typed_.clear();
  typedAt_.start();
  // A new word starts after the current row, so pressing a letter again
  // moves on; a longer word goes on matching at the current row.
  const int current = currentRowOrMinus1();
  const int start = typed_.isEmpty() ? current + 1 : std::max(current, 0);
  typed_ += search;
  const int row = findRow(typed_, start, true);
  if (row >= 0) selectOnly(row);
}

void TShellListView::renameRow(int row, const QString& newName) {
  if (row < 0 || row >= itemCount()) return;
  TShellFolder& item = *model_->item(row);
  if (newName == item.inFolderName()) return;
  switch (item.rename(newName)) {
    case TShellFolder::RenameResult::Refused: ThrowRenameFailed(newName);
    case TShellFolder::RenameResult::Renamed: model_->rowRenamed(row); break;
    case TShellFolder::RenameResult::NotRenamable: break;
  }
}

void TShellListView::activateRow(int row) {
  if (row < 0 || row >= itemCount()) return;
  const std::shared_ptr<TShellFolder> item = model_->item(row);
  if (item->isFolder()) {
    changeFolder(TShellFolder::fromAbsoluteId(item->absoluteId()));
  } else {
    OpenItem(*item);
  }
}

void TShellListView::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Backspace:
      if (state() != EditingState) goUp();
      return;
    case Qt::Key_F5: reread(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (const int row = firstSelectedIndex(); row >= 0) {
        if (event->modifiers() & Qt::AltModifier) {
          ShowItemProperties(this, *model_->item(row));
        } else {
          activateRow(row);
        }
      }
      return;
    default: QTreeView::keyPressEvent(event);
  }
}

void TShellListView::contextMenuEvent(QContextMenuEvent* event) {
  if (const int row = firstSelectedIndex(); row >= 0) runMenu(row, event->globalPos());
}

void TShellListView::runMenu(int row, const QPoint& globalPos) {
  const QString verb = ChooseItemVerb(this, *model_->item(row), globalPos);
  if (!verb.isEmpty()) runVerb(row, verb);
}

void TShellListView::runVerb(int row, const QString& verb) {
  if (row < 0 || row >= itemCount()) return;
  const std::shared_ptr<TShellFolder> item = model_->item(row);
  if (verb == QLatin1String("rename")) {
    if (!readOnly_) edit(model_->index(row, 0));
    return;
  }
  const bool done = RunItemVerb(this, *item, verb);
  if (done && (verb == QLatin1String("delete") || verb == QLatin1String("paste"))) reread();
}

void TShellListView::commitData(QWidget* editor) {
  auto* line = qobject_cast<QLineEdit*>(editor);
  if (!line || editingRow_ < 0) {
    QTreeView::commitData(editor);
    return;
  }
  // The rename waits until the editor is closed, so that a refused name
  // leaves the list as it was while the error is shown.
  pendingRename_ = PendingRename{editingRow_, line->text()};
}

void TShellListView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  QTreeView::closeEditor(editor, hint);
  editingRow_ = -1;
  if (const auto pending = std::exchange(pendingRename_, std::nullopt)) renameRow(pending->row, pending->name);
}

bool TShellListView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  const bool started = QTreeView::edit(index, trigger, event);
  if (started) editingRow_ = index.row();
  return started;
}

}  // namespace vkz
