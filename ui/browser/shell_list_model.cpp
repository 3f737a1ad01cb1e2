/*
 * Serves the folder list's cells on demand from the items and columns handed to reset. Each column
 * maps to a shell column: column 0 is the item's shown name, and any other is looked up in the
 * item's detail texts, fetched with detailCount_. Only the first column is editable and carries
 * the icon, and each column's alignment comes from its heading. rowOf, rowRenamed and dropRow let
 * a view find and update a single row.
 */
#include "ui/browser/shell_list_model.h"

#include "platform/shell/file_names.h"

#include <algorithm>

namespace vkz::browser {
namespace {

Qt::Alignment AlignmentOf(shell::ColumnAlign align) {
  switch (align) {
    case shell::ColumnAlign::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case shell::ColumnAlign::Centre: return Qt::AlignCenter;
    case shell::ColumnAlign::Left: break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

}  // namespace

void ShellListModel::reset(std::vector<std::shared_ptr<TShellFolder>> items, std::vector<ListColumn> columns) {
  beginResetModel();
  items_ = std::move(items);
  columns_ = std::move(columns);
  detailCount_ = 0;
  // detailCount_ is the highest shell column number listed, not the number of columns: with shell
  // columns 0, 1 and 3 it is 3, so details 1 to 3 are fetched even though 2 is not shown.
  for (const ListColumn& column : columns_) detailCount_ = std::max(detailCount_, column.shellColumn);
  endResetModel();
}

int ShellListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(items_.size()); }

int ShellListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

QString ShellListModel::cellText(int row, int column) const {
  const TShellFolder& item = *items_[size_t(row)];
  const int shellColumn = columns_[size_t(column)].shellColumn;
  if (shellColumn == 0) return shell::ShownName(item.inFolderName());
  const QStringList& details = item.detailTexts(detailCount_);
  // Detail texts are indexed from shell column 1, so shell column 3 reads details[2]; a shorter
  // list gives empty text.
  return shellColumn - 1 < details.size() ? details[shellColumn - 1] : QString();
}

QVariant ShellListModel::data(const QModelIndex& index, int role) const {
  // An index past the current rows or columns yields an empty variant rather than reading past the
  // vectors.
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return cellText(index.row(), index.column());
    case Qt::DecorationRole:
      if (index.column() == 0) return items_[size_t(index.row())]->icon(false);
      return {};
    case Qt::TextAlignmentRole: return QVariant::fromValue(AlignmentOf(columns_[size_t(index.column())].heading.align));
    default: return {};
  }
}

QVariant ShellListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  if (role == Qt::DisplayRole) return columns_[size_t(section)].heading.text;
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(AlignmentOf(columns_[size_t(section)].heading.align));
  return {};
}

Qt::ItemFlags ShellListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
  if (index.column() == 0) flags |= Qt::ItemIsEditable;
  return flags;
}

QStringList ShellListModel::subItems(int row) const {
  QStringList texts;
  for (int column = 1; column < columnCount(); ++column) texts.append(cellText(row, column));
  return texts;
}

QString ShellListModel::columnText(int row, int column) const {
  if (column < 0 || column >= columnCount()) return QString();
  const int shellColumn = columns_[size_t(column)].shellColumn;
  if (shellColumn == 0) return cellText(row, column);
  return items_[size_t(row)]->detailText(shellColumn, detailCount_);
}

int ShellListModel::rowOf(const TShellFolder& item) const {
  for (size_t row = 0; row < items_.size(); ++row) {
    if (items_[row].get() == &item) return int(row);
  }
  // When the exact object is not listed, a fresh listing may hold a new object for the same item:
  // the folder of the first row stands for the shown folder, and only an item from that same
  // folder is matched by its relative id.
  const TShellFolder* listed = items_.empty() ? nullptr : items_.front()->parent().get();
  if (!listed || !item.parent() || !SameFolder(item.parent()->absoluteId(), listed->absoluteId())) return -1;
  for (size_t row = 0; row < items_.size(); ++row) {
    if (items_[row]->relativeId() == item.relativeId()) return int(row);
  }
  return -1;
}

void ShellListModel::rowRenamed(int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); }

void ShellListModel::dropRow(int row) {
  beginRemoveRows({}, row, row);
  items_.erase(items_.begin() + row);
  endRemoveRows();
}

}  // namespace vkz::browser
