#include "ui/widgets/list_pack_entries.h"

#include <QItemSelection>
#include <QLabel>
#include <optional>

#include "archive/total_size.h"
#include "core/errors.h"
#include "platform/shell/file_names.h"
#include "ui/browser/update_guard.h"
#include "ui/widgets/list_pack_model.h"
#include "ui/widgets/list_pack_view.h"

namespace vkz::ui {
namespace {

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

// The columns show names and paths as the screen shows names.
ListPackRow MakeRow(const QString& name, const QString& sizeText, const QString& path) {
  return {shell::ShownName(name), sizeText, shell::ShownName(path), name, path};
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

ListPackEntries::ListPackEntries(ListPackView* listPack, ListPackModel* rows, QLabel* totalField)
    : listPack_(listPack), rows_(rows), totalField_(totalField) {
  // The list is the connections' context: they end when it goes, before its
  // rows do.
  const QAbstractItemModel* model = rows_;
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

int ListPackEntries::Count() const { return rows_->rowCount(); }

ListEntry ListPackEntries::Entry(int index) const {
  const ListPackRow& row = rows_->Row(index);
  return {shell::EncodeFileName(row.exactName).toStdString(), row.sizeText.toStdString(),
          shell::EncodeFileName(row.exactPath).toStdString()};
}

std::string ListPackEntries::Name(int index) const {
  return shell::EncodeFileName(rows_->Row(index).exactName).toStdString();
}

// The view places the rows left behind at once: the run's next repaint shows
// the list without the row, scroll bar included.
void ListPackEntries::RemoveFirst() { RemoveAt(0); }

void ListPackEntries::UpdateTotalSize() {
  if (sizesStale_) RebuildSizes();
  if (unreadableSizes_ == 0 && kilobytes_ <= INT32_MAX) {
    totalField_->setText(QString::fromStdString(KilobyteText(int32_t(kilobytes_))));
    return;
  }
  // Refused: read in order, the way that finds the error the user is shown.
  std::vector<std::string> sizeTexts;
  sizeTexts.reserve(size_t(Count()));
  for (int i = 0; i < Count(); ++i) sizeTexts.push_back(rows_->Row(i).sizeText.toStdString());
  totalField_->setText(QString::fromStdString(KilobyteText(TotalKilobytes(sizeTexts))));
}

std::string ListPackEntries::TotalSizeText() const { return totalField_->text().toStdString(); }

// The names are counted from what is appended, not read back from the rows.
void ListPackEntries::Append(const QString& name, const QString& sizeText, const QString& path) {
  {
    const browser::UpdateGuard counted(appending_);
    rows_->Append({MakeRow(name, sizeText, path)});
  }
  if (!namesStale_) ++names_[name];
}

void ListPackEntries::Append(const std::vector<NewEntry>& entries) {
  std::vector<ListPackRow> rows;
  rows.reserve(entries.size());
  for (const NewEntry& entry : entries) rows.push_back(MakeRow(entry.name, entry.sizeText, entry.path));
  {
    const browser::UpdateGuard counted(appending_);
    rows_->Append(std::move(rows));
  }
  if (namesStale_) return;
  for (const NewEntry& entry : entries) ++names_[entry.name];
}

bool ListPackEntries::HasName(const QString& name) const {
  if (namesStale_) RebuildNames();
  return names_.contains(name);
}

QString ListPackEntries::NameAt(int index) const { return rows_->Row(index).exactName; }

void ListPackEntries::RemoveAt(int index) { rows_->RemoveRows(index, 1); }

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
  std::vector<char> keptSelected;
  for (int row = 0; row < count; ++row)
    if (!dropped[size_t(row)]) keptSelected.push_back(selected[size_t(row)]);
  // Taking rows one by one would move every row after each one taken.
  rows_->RemoveMarked(dropped);
  Reselect(keptSelected);
}

// Selects the marked rows, a range for each run of them.
void ListPackEntries::Reselect(const std::vector<char>& marked) {
  const QAbstractItemModel* model = rows_;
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
    if (row >= Count()) continue;
    const QString& name = rows_->Row(row).exactName;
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
    if (row >= Count()) continue;
    const std::optional<int32_t> kilobytes = Kilobytes(rows_->Row(row).sizeText);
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
