/*
 * Serves listPack's rows to Qt item views as a three-column table without children: shown texts
 * under the display and edit roles, exact file-name texts under kExactRole, and right alignment
 * for the size column. Append, RemoveRows, RemoveMarked and Clear wrap each change of the deque in
 * the matching begin and end notification, so views and listeners of the model's signals stay in
 * step with the rows.
 */
#include "ui/widgets/list_pack_model.h"

#include <iterator>

namespace vkz::ui {
namespace {

const QString kCaptions[ListPackModel::kColumns] = {QStringLiteral("Nama"), QStringLiteral("Ukuran"),
                                                    QStringLiteral("Alamat")};

// The size column's texts and caption stand against its right edge.
constexpr int kSizeAlignment = Qt::AlignRight | Qt::AlignVCenter;

}  // namespace

int ListPackModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int ListPackModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant ListPackModel::data(const QModelIndex& index, int role) const {
  // Invalid indexes and indexes of another model give an empty variant before Row is read.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
  const ListPackRow& row = Row(index.row());
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      switch (index.column()) {
        case kName: return row.name;
        case kSize: return row.sizeText;
        // Any column past the size column shows the path.
        default: return row.path;
      }
    case Qt::TextAlignmentRole: return index.column() == kSize ? QVariant(kSizeAlignment) : QVariant();
    case kExactRole:
      switch (index.column()) {
        case kName: return row.exactName;
        case kPath: return row.exactPath;
        // The size column has no exact text.
        default: return {};
      }
    default: return {};
  }
}

bool ListPackModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return false;
  if (role != Qt::DisplayRole && role != Qt::EditRole) return false;
  ListPackRow& row = rows_[size_t(index.row())];
  const QString text = value.toString();
  switch (index.column()) {
    // Setting a name or path replaces its exact text with the same text.
    case kName: row.name = row.exactName = text; break;
    case kSize: row.sizeText = text; break;
    default: row.path = row.exactPath = text; break;
  }
  emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
  return true;
}

QVariant ListPackModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= kColumns) return {};
  if (role == Qt::DisplayRole) return kCaptions[section];
  if (role == Qt::TextAlignmentRole && section == kSize) return kSizeAlignment;
  return {};
}

Qt::ItemFlags ListPackModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

void ListPackModel::Append(std::vector<ListPackRow> rows) {
  if (rows.empty()) return;
  // Three rows added to five give first = 5 and rows 5 to 7 announced as inserted.
  const int first = rowCount();
  beginInsertRows({}, first, first + int(rows.size()) - 1);
  rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
  endInsertRows();
}

void ListPackModel::RemoveRows(int first, int count) {
  // The range must lie within the rows; a count of zero or less announces nothing.
  if (count <= 0) return;
  beginRemoveRows({}, first, first + count - 1);
  rows_.erase(rows_.begin() + first, rows_.begin() + first + count);
  endRemoveRows();
}

void ListPackModel::RemoveMarked(const std::vector<char>& marked) {
  // A reset is announced, not rowsRemoved, so listeners of removed rows are not told row by row.
  beginResetModel();
  std::deque<ListPackRow> kept;
  for (size_t row = 0; row < rows_.size(); ++row)
    if (row >= marked.size() || !marked[row]) kept.push_back(std::move(rows_[row]));
  rows_.swap(kept);
  endResetModel();
}

void ListPackModel::Clear() {
  // Clearing an empty list announces no reset.
  if (rows_.empty()) return;
  beginResetModel();
  rows_.clear();
  endResetModel();
}

}  // namespace vkz::ui
