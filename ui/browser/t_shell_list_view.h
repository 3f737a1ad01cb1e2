#pragma once
// The list of the shown folder's contents, in report view: one row per item,
// with the columns the folder's details provider shows by default.
#include "ui/browser/in_place_rename.h"
#include "ui/browser/object_types.h"
#include "ui/browser/shell_list_model.h"
#include "ui/browser/shell_view_base.h"
#include "ui/browser/t_shell_folder.h"

#include <QElapsedTimer>
#include <QTreeView>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vkz::browser {

class NameEditDelegate;

// A row as the list hands it out: one scratch object, refilled for every
// request, valid only until the next one.
struct ShellListRow {
  int index = -1;
  QString caption;
  QStringList subItems;  // sub-item k is the text of column k + 1
};

class TShellListView : public QTreeView, public ShellViewBase {
  Q_OBJECT

 public:
  explicit TShellListView(QWidget* parent = nullptr);

  TShellTreeView* shellTreeView() const { return links_.tree; }
  void setShellTreeView(TShellTreeView* tree);
  TShellComboBox* shellComboBox() const { return links_.combo; }
  void setShellComboBox(TShellComboBox* combo);

  TObjectTypes objectTypes() const { return objectTypes_; }
  void setObjectTypes(TObjectTypes types);
  bool isSorted() const { return sorted_; }
  void setSorted(bool sorted);
  bool isReadOnly() const { return readOnly_; }
  void setReadOnly(bool readOnly);
  bool hideSelection() const { return hideSelection_; }
  void setHideSelection(bool hide);
  bool multiSelect() const { return multiSelect_; }
  void setMultiSelect(bool multi);
  bool autoRefresh() const { return autoRefresh_; }
  void setAutoRefresh(bool on);

  // The browser operations.
  int selectedCount() const;
  const ShellListRow* firstSelectedRow();
  std::shared_ptr<TShellFolder> selectedShellItem();
  void deselect(const ShellListRow& row);
  void goUp();
  void reread();

  // The selected rows from the top, read in one pass over the selection.
  std::vector<int> selectedRows() const;
  // Sub-item k of a row (the text of column k + 1), without fetching the
  // texts of the row's other columns.
  QString subItemText(int row, int subItem) const;

  const std::shared_ptr<TShellFolder>& rootFolder() const { return rootFolder_; }
  int itemCount() const { return model_->rowCount(); }
  const std::shared_ptr<TShellFolder>& item(int row) const { return model_->item(row); }

  // A request to show a folder; ignored while this view updates the others
  // and when it asks for the folder already shown.
  void showFolder(const shell::ItemIdList& absoluteId);
  // Type-ahead: the first row from `start` on whose name begins with `text`
  // (letters a to z compared as capitals), or -1.
  int findRow(const QString& text, int start, bool wrap) const;
  // Renames the row's item; throws "Rename to %s failed" when refused. A
  // name made hidden leaves the list unless the list shows hidden items.
  void renameRow(int row, const QString& newName);
  // What picking a verb of the item menu does to the row.
  void runVerb(int row, const QString& verb);
  // Double-click or Enter: a folder is shown, a file is opened.
  void activateRow(int row);
  using QTreeView::edit;

  // Rows can be dragged once something starts their drags: a press on a
  // row and a move beyond the drag distance call it, whether or not the row
  // was selected before. The view keeps its own press and selection state
  // around the drag, so the next click acts as a click.
  using DragStarter = std::function<void()>;
  void setDragStarter(DragStarter starter);

 public slots:
  void refButtClick();
  void upButtSpClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyboardSearch(const QString& search) override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void commitData(QWidget* editor) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void startDrag(Qt::DropActions supportedActions) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void changeFolder(std::shared_ptr<TShellFolder> folder);
  void listFolder();
  void rebuildColumns();
  void restartWatcher();
  void folderChanged();
  void renameItem(const std::shared_ptr<TShellFolder>& item, const QString& newName);
  void runMenu(int row, const QPoint& globalPos);
  void runItemVerb(const std::shared_ptr<TShellFolder>& item, const QString& verb);
  int firstSelectedIndex() const;
  int currentRowOrMinus1() const;
  void selectOnly(int row);

  ShellListModel* model_;
  NameEditDelegate* delegate_;
  std::shared_ptr<TShellFolder> rootFolder_;
  ShellListRow scratchRow_;
  TObjectTypes objectTypes_ = otFolders | otNonFolders;
  bool sorted_ = true;
  bool readOnly_ = false;
  bool hideSelection_ = false;
  bool multiSelect_ = true;
  bool autoRefresh_ = false;
  bool updating_ = false;
  // The item being renamed in place: the rename goes to it, whatever row it
  // is in by then.
  InPlaceRename<std::shared_ptr<TShellFolder>> rename_;
  QString typed_;
  QElapsedTimer typedAt_;
  DragStarter dragStarter_;
  // A plain press on a selected row: if no drag comes of it, the click
  // leaves that row alone selected.
  int pressedSelectedRow_ = -1;

  template <class View>
  friend void FinishEdit(View& view);
};

}  // namespace vkz::browser
