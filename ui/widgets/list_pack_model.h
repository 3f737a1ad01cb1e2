#pragma once
// listPack's rows: a name, a size text and a path, as the list shows them,
// beside the exact file-name texts of the name and the path. A run takes rows
// off the top one by one, thousands of times: the rows stand in a deque, so
// that taking the first costs the same whatever stands behind it.
#include <QAbstractTableModel>
#include <QString>
#include <deque>
#include <vector>

namespace vkz::ui {

struct ListPackRow {
  QString name;
  QString sizeText;
  QString path;
  // As the file system has them; the shown texts differ only for names that
  // are not UTF-8.
  QString exactName;
  QString exactPath;
};

class ListPackModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kName = 0, kSize = 1, kPath = 2, kColumns = 3 };
  // A row's exact texts, in the name and path columns.
  static constexpr int kExactRole = Qt::UserRole + 1;

  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  // A shown text set anew; the exact text of a name or path follows it.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  const ListPackRow& Row(int row) const { return rows_[size_t(row)]; }
  void Append(std::vector<ListPackRow> rows);
  void RemoveRows(int first, int count);
  // The rows whose marks are set go, in one change of the whole list.
  void RemoveMarked(const std::vector<char>& marked);
  void Clear();

 private:
  std::deque<ListPackRow> rows_;
};

}  // namespace vkz::ui
