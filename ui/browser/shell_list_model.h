#pragma once
// The rows of the folder list: a virtual table over the shown folder's items.
// No row text is stored; each is produced when the view asks for it, and an
// item's detail texts are fetched once, for all columns, on first need.
#include "platform/shell/folder_columns.h"
#include "ui/browser/t_shell_folder.h"

#include <QAbstractTableModel>
#include <memory>
#include <vector>

namespace vkz::browser {

struct ListColumn {
  int shellColumn = 0;  // the details provider's column number
  shell::ColumnHeading heading;
};

class ShellListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  using QAbstractTableModel::QAbstractTableModel;

  // Replaces every row and column at once.
  void reset(std::vector<std::shared_ptr<TShellFolder>> items, std::vector<ListColumn> columns);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  const std::shared_ptr<TShellFolder>& item(int row) const { return items_[size_t(row)]; }
  const std::vector<ListColumn>& columns() const { return columns_; }
  // The texts of the columns after the first, in column order.
  QStringList subItems(int row) const;
  // One column's text, as the row shows it; an item whose texts have not
  // been fetched yet has only this one looked up.
  QString columnText(int row, int column) const;
  // The row of the item, or of the item listed anew in its place (the same
  // name in the same folder); -1 when there is none.
  int rowOf(const TShellFolder& item) const;
  void rowRenamed(int row);
  void dropRow(int row);

 private:
  QString cellText(int row, int column) const;

  std::vector<std::shared_ptr<TShellFolder>> items_;
  std::vector<ListColumn> columns_;
  int detailCount_ = 0;
};

}  // namespace vkz::browser
