#pragma once
// The folder tree: the Desktop at the top, each node populated the first time
// it is expanded. With AutoRefresh on it watches the selected folder and
// rebuilds its node when names change inside it.
#include "ui/browser/in_place_rename.h"
#include "ui/browser/object_types.h"
#include "ui/browser/shell_tree_node.h"
#include "ui/browser/shell_view_base.h"
#include "ui/browser/t_shell_folder.h"

#include <QTimer>
#include <QTreeWidget>
#include <memory>
#include <optional>
#include <vector>

namespace vkz::browser {

class NameEditDelegate;

class TShellTreeView : public QTreeWidget, public ShellViewBase {
  Q_OBJECT

 public:
  explicit TShellTreeView(QWidget* parent = nullptr);

  TShellListView* shellListView() const { return links_.list; }
  void setShellListView(TShellListView* list);
  TShellComboBox* shellComboBox() const { return links_.combo; }
  void setShellComboBox(TShellComboBox* combo);

  TObjectTypes objectTypes() const { return objectTypes_; }
  void setObjectTypes(TObjectTypes types) { objectTypes_ = types; }
  bool autoRefresh() const { return autoRefresh_; }
  void setAutoRefresh(bool on);
  int changeDelay() const { return changeDelay_.interval(); }
  void setChangeDelay(int milliseconds) { changeDelay_.setInterval(milliseconds); }
  bool rightClickSelect() const { return rightClickSelect_; }
  void setRightClickSelect(bool on) { rightClickSelect_ = on; }
  bool showRoot() const { return rootIsDecorated(); }
  void setShowRoot(bool on) { setRootIsDecorated(on); }

  std::shared_ptr<TShellFolder> selectedShellItem() const;
  ShellTreeNode* topNode() const;
  ShellTreeNode* selectedNode() const;
  // The node of a folder among the nodes built so far, or none.
  ShellTreeNode* findNode(const shell::ItemIdList& absoluteId) const;

  // A request to show a folder: each ancestor's node is expanded from the
  // top and the folder's node selected, or the selection cleared.
  void showFolder(const shell::ItemIdList& absoluteId);
  void expandNode(ShellTreeNode* node);
  // A fresh node for the same folder takes the old one's place; expanded
  // nodes, the selection and the top visible node are kept by absolute id.
  void rebuildNode(ShellTreeNode* node);
  // Renames the node's folder; throws "Rename to %s failed" when refused. A
  // folder made hidden leaves the tree unless it shows hidden items.
  void renameNode(ShellTreeNode* node, const QString& newName);
  // What picking a verb of the item menu does to the node.
  void runVerb(ShellTreeNode* node, const QString& verb);

 signals:
  // The selection has moved; comes ChangeDelay milliseconds later.
  void changed(QTreeWidgetItem* node);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void commitData(QWidget* editor) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

 private:
  void buildTopNode();
  void populate(ShellTreeNode* node);
  ShellTreeNode* makeNode(std::shared_ptr<TShellFolder> folder, bool withAttributes);
  void selectionMoved(ShellTreeNode* node);
  // Drops the node of the highest folder of `absoluteId` that has gone,
  // unless the selection is in it.
  void dropGoneNode(const shell::ItemIdList& absoluteId);
  // The selection reached the node of a folder that has gone: it moves on to
  // the nearest existing parent, and the node goes.
  void leaveGoneNode(const shell::ItemIdList& absoluteId);
  void restartWatcher();
  void folderChanged();
  void runMenu(ShellTreeNode* node, const QPoint& globalPos);
  void reexpand(ShellTreeNode* node, const std::vector<shell::ItemIdList>& expanded);

  TObjectTypes objectTypes_ = otFolders;
  bool autoRefresh_ = false;
  bool rightClickSelect_ = true;
  bool updating_ = false;
  bool rebuilding_ = false;
  QTimer changeDelay_;
  NameEditDelegate* delegate_;
  // Nodes are deleted and made anew under an edit or a menu: they are found
  // again by absolute id, never kept by pointer across an event loop.
  InPlaceRename<shell::ItemIdList> rename_;

  template <class View>
  friend void FinishEdit(View& view);
};

}  // namespace vkz::browser
