#include "ui/widgets/list_pack_entries.h"

#include <QItemSelection>
#include <QLabel>
#include <QTreeWidget>
#include <optional>

#include "archive/total_size.h"
#include "core/errors.h"
#include "platform/shell/file_names.h"
#include "ui/browser/update_guard.h"

namespace vkz::ui {
namespace {

enum Column { kName = 0, kSize = 1, kPath = 2 };
// Where a row keeps its name's and path's file-name texts; the columns show
// them as the screen shows names.
constexpr int kExactRole = Qt::UserRole + 1;

// Holds back a widget's drawing for a scope, whatever ends it.
class DrawingHeldBack {
 public:
  explicit DrawingHeldBack(QWidget* widget) : widget_(widget) { widget_->setUpdatesEnabled(false); }
  ~DrawingHeldBack() { widget_->setUpdatesEnabled(true); }
  DrawingHeldBack(const DrawingHeldBack&) = delete;
  DrawingHeldBack& operator=(const DrawingHeldBack&) = delete;

 private:
  QWidget* widget_;
};

// A row whose texts show its name and path as they are has only its texts.
QString Exact(const QTreeWidgetItem* row, int column) {
  const QVariant exact = row->data(column, kExactRole);
  return exact.isValid() ? exact.toString() : row->text(column);
}

QTreeWidgetItem* MakeRow(const QString& name, const QString& sizeText, const QString& path) {
  const QString shownName = shell::ShownName(name);
  const QString shownPath = shell::ShownName(path);
  auto* row = new QTreeWidgetItem(QStringList{shownName, sizeText, shownPath});
  // Only a name that is not UTF-8 shows otherwise than it is.
  if (shownName != name) row->setData(kName, kExactRole, name);
  if (shownPath != path) row->setData(kPath, kExactRole, path);
  row->setTextAlignment(kSize, Qt::AlignRight | Qt::AlignVCenter);
  return row;
}

// The kilobytes a size text counts for in the total, or none where the total
// would refuse it.
std::optional<int32_t> Kilobytes(const QString& sizeText) {
  int64_t value = 0;
  int digits = 0;
  for (const QChar c : sizeText) {
    if (c < u'0' || c > u'9') continue;
    value = value * 10 + (c.unicode() - u'0');
    if (++digits > 9) break;
  }
  if (digits == 0) return std::nullopt;
  if (digits <= 9) return int32_t(value);
  // Long digit strings are rare: the total's own reading decides them.
  try {
    return TotalKilobytes({sizeText.toStdString()});
  } catch (const VkzError&) {
    return std::nullopt;
  }
}

// Row marks from a selection's ranges, which may come in any order.
std::vector<char> MarkedRows(const QItemSelection& selection, int count) {
  std::vector<char> marked(size_t(count), 0);
  for (const QItemSelectionRange& range : selection) {
    if (!range.isValid() || range.parent().isValid()) continue;
    for (int row = std::max(range.top(), 0); row <= range.bottom() && row < count; ++row) marked[size_t(row)] = 1;
  }
  return marked;
}

}  // namespace

ListPackEntries::ListPackEntries(QTreeWidget* listPack, QLabel* totalField)
    : listPack_(listPack), totalField_(totalField) {
  // The list is the connections' context: they end when it goes, before its
  // rows do.
  const QAbstractItemModel* model = listPack_->model();
  const auto stale = [this] {
    namesStale_ = true;
    sizesStale_ = true;
  };
  connections_ = {
      QObject::connect(model, &QAbstractItemModel::rowsInserted, listPack_,
                       [this](const QModelIndex& parent, int first, int last) {
                         if (parent.isValid()) return;
                         CountNames(first, last, +1);
                         CountSizes(first, last, +1);
                       }),
      QObject::connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, listPack_,
                       [this](const QModelIndex& parent, int first, int last) {
                         if (parent.isValid()) return;
                         CountNames(first, last, -1);
                         CountSizes(first, last, -1);
                       }),
      QObject::connect(model, &QAbstractItemModel::modelReset, listPack_, stale),
      QObject::connect(model, &QAbstractItemModel::layoutChanged, listPack_, stale),
      QObject::connect(model, &QAbstractItemModel::rowsMoved, listPack_, stale),
      QObject::connect(model, &QAbstractItemModel::dataChanged, listPack_, stale),
  };
}

ListPackEntries::~ListPackEntries() {
  // The list outlives this object inside the window it belongs to.
  for (const QMetaObject::Connection& connection : connections_) QObject::disconnect(connection);
}

int ListPackEntries::Count() const { return listPack_->topLevelItemCount(); }

ListEntry ListPackEntries::Entry(int index) const {
  const QTreeWidgetItem* row = listPack_->topLevelItem(index);
  return {shell::EncodeFileName(Exact(row, kName)).toStdString(), row->text(kSize).toStdString(),
          shell::EncodeFileName(Exact(row, kPath)).toStdString()};
}

// Laid out at once, not when the event loop comes back: the run's next
// repaint shows the list without it, scroll bar included.
void ListPackEntries::RemoveFirst() {
  RemoveAt(0);
  listPack_->doItemsLayout();
}

void ListPackEntries::UpdateTotalSize() {
  if (sizesStale_) RebuildSizes();
  if (unreadableSizes_ == 0 && kilobytes_ <= INT32_MAX) {
    totalField_->setText(QString::fromStdString(KilobyteText(int32_t(kilobytes_))));
    return;
  }
  // Refused: read in order, the way that finds the error the user is shown.
  std::vector<std::string> sizeTexts;
  sizeTexts.reserve(size_t(Count()));
  for (int i = 0; i < Count(); ++i) sizeTexts.push_back(listPack_->topLevelItem(i)->text(kSize).toStdString());
  totalField_->setText(QString::fromStdString(KilobyteText(TotalKilobytes(sizeTexts))));
}

std::string ListPackEntries::TotalSizeText() const { return totalField_->text().toStdString(); }

// The names are counted from what is appended, not read back from the rows.
void ListPackEntries::Append(const QString& name, const QString& sizeText, const QString& path) {
  QTreeWidgetItem* row = MakeRow(name, sizeText, path);
  {
    const browser::UpdateGuard counted(appending_);
    listPack_->addTopLevelItem(row);
  }
  if (!namesStale_) ++names_[name];
}

void ListPackEntries::Append(const std::vector<NewEntry>& entries) {
  QList<QTreeWidgetItem*> rows;
  rows.reserve(qsizetype(entries.size()));
  for (const NewEntry& entry : entries) rows.append(MakeRow(entry.name, entry.sizeText, entry.path));
  {
    const browser::UpdateGuard counted(appending_);
    listPack_->addTopLevelItems(rows);
  }
  if (namesStale_) return;
  for (const NewEntry& entry : entries) ++names_[entry.name];
}

bool ListPackEntries::HasName(const QString& name) const {
  if (namesStale_) RebuildNames();
  return names_.contains(name);
}

QString ListPackEntries::NameAt(int index) const { return Exact(listPack_->topLevelItem(index), kName); }

void ListPackEntries::RemoveAt(int index) { delete listPack_->takeTopLevelItem(index); }

void ListPackEntries::RemoveSelected() {
  const std::vector<char> selected = MarkedRows(listPack_->selectionModel()->selection(), Count());
  Rebuild([&selected](int row) { return selected[size_t(row)] != 0; });
}

void ListPackEntries::KeepOnly(const std::function<bool(const QString& name)>& keep) {
  Rebuild([this, &keep](int row) { return !keep(NameAt(row)); });
}

void ListPackEntries::Rebuild(const std::function<bool(int row)>& drop) {
  const DrawingHeldBack heldBack(listPack_);
  const int count = Count();
  std::vector<char> dropped(size_t(count), 0);
  bool any = false;
  for (int row = 0; row < count; ++row) any = (dropped[size_t(row)] = drop(row) ? 1 : 0) || any;
  if (!any) return;
  const std::vector<char> selected = MarkedRows(listPack_->selectionModel()->selection(), count);
  // Taking rows one by one would move every row after each one taken.
  const QList<QTreeWidgetItem*> rows = listPack_->invisibleRootItem()->takeChildren();
  QList<QTreeWidgetItem*> kept;
  std::vector<char> keptSelected;
  for (int row = 0; row < count; ++row) {
    if (dropped[size_t(row)]) {
      delete rows[row];
    } else {
      kept.append(rows[row]);
      keptSelected.push_back(selected[size_t(row)]);
    }
  }
  listPack_->addTopLevelItems(kept);
  Reselect(keptSelected);
}

// Selects the marked rows, a range for each run of them.
void ListPackEntries::Reselect(const std::vector<char>& marked) {
  const QAbstractItemModel* model = listPack_->model();
  QItemSelection selection;
  for (int row = 0; row < int(marked.size());) {
    if (!marked[size_t(row)]) {
      ++row;
      continue;
    }
    const int top = row;
    while (row < int(marked.size()) && marked[size_t(row)]) ++row;
    selection.append(QItemSelectionRange(model->index(top, 0), model->index(row - 1, model->columnCount() - 1)));
  }
  if (!selection.isEmpty()) listPack_->selectionModel()->select(selection, QItemSelectionModel::Select);
}

void ListPackEntries::CountNames(int first, int last, int step) {
  if (namesStale_ || appending_) return;  // counted afresh when next asked, or by Append
  for (int row = first; row <= last; ++row) {
    const QTreeWidgetItem* item = listPack_->topLevelItem(row);
    if (!item) continue;
    const QString name = Exact(item, kName);
    int& count = names_[name];
    count += step;
    if (count <= 0) names_.remove(name);
  }
}

void ListPackEntries::RebuildNames() const {
  names_.clear();
  names_.reserve(Count());
  for (int i = 0; i < Count(); ++i) ++names_[NameAt(i)];
  namesStale_ = false;
}

}  // namespace vkz::ui

namespace vkz::ui {

void ListPackEntries::CountSizes(int first, int last, int step) {
  if (sizesStale_) return;  // counted afresh when next asked
  for (int row = first; row <= last; ++row) {
    const QTreeWidgetItem* item = listPack_->topLevelItem(row);
    if (!item) continue;
    const std::optional<int32_t> kilobytes = Kilobytes(item->text(kSize));
    if (kilobytes)
      kilobytes_ += step * int64_t(*kilobytes);
    else
      unreadableSizes_ += step;
  }
}

void ListPackEntries::RebuildSizes() {
  kilobytes_ = 0;
  unreadableSizes_ = 0;
  sizesStale_ = false;
  CountSizes(0, Count() - 1, +1);
}

}  // namespace vkz::ui
