/*
 * Presents a tree widget's top-level rows as the processing list the runs work through, and keeps
 * a label showing the sum of their size column. Each row holds a name, a size text and a path in
 * the three columns; Entry reads a row back, taking the path as file-system bytes when the row
 * keeps them. Append and the removals leave the label alone, so UpdateTotalSize must be called
 * once the rows have changed.
 */
#include "ui/list_pack_entries.h"

#include <QLabel>
#include <QTreeWidget>
#include <vector>

#include "archive/total_size.h"
#include "ui/path_bytes.h"

namespace vkz::ui {
namespace {

// Column indices; Append's QStringList must list its texts in this same order.
enum Column { kName = 0, kSize = 1, kPath = 2 };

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

}  // namespace

ListPackEntries::ListPackEntries(QTreeWidget* listPack, QLabel* totalField)
    : listPack_(listPack), totalField_(totalField) {}

int ListPackEntries::Count() const { return listPack_->topLevelItemCount(); }

ListEntry ListPackEntries::Entry(int index) const {
  const QTreeWidgetItem* row = listPack_->topLevelItem(index);
  // The index must lie from 0 to Count() - 1.
  return {row->text(kName).toStdString(), row->text(kSize).toStdString(), PathBytes(row, kPath)};
}

void ListPackEntries::RemoveFirst() { RemoveAt(0); }

void ListPackEntries::UpdateTotalSize() {
  std::vector<std::string> sizeTexts;
  sizeTexts.reserve(size_t(Count()));
  // The texts are collected as shown, unparsed; the sum and the label text are both worked out by
  // TotalKilobytes and KilobyteText.
  for (int i = 0; i < Count(); ++i) sizeTexts.push_back(listPack_->topLevelItem(i)->text(kSize).toStdString());
  totalField_->setText(QString::fromStdString(KilobyteText(TotalKilobytes(sizeTexts))));
}

std::string ListPackEntries::TotalSizeText() const { return totalField_->text().toStdString(); }

void ListPackEntries::Append(const QString& name, const QString& sizeText, const QString& path) {
  // Once added, the row is owned by the tree, which deletes it with itself.
  auto* row = new QTreeWidgetItem(QStringList{name, sizeText, path});
  row->setTextAlignment(kSize, Qt::AlignRight | Qt::AlignVCenter);
  listPack_->addTopLevelItem(row);
}

bool ListPackEntries::HasName(const QString& name) const {
  for (int i = 0; i < Count(); ++i) {
    if (NameAt(i) == name) return true;
  }
  return false;
}

QString ListPackEntries::NameAt(int index) const { return listPack_->topLevelItem(index)->text(kName); }

// takeTopLevelItem detaches the row and hands it over, so it is deleted here; on an index outside
// the list it yields null and nothing happens, as for RemoveFirst on an empty list.
void ListPackEntries::RemoveAt(int index) { delete listPack_->takeTopLevelItem(index); }

void ListPackEntries::RemoveSelected() {
  const DrawingHeldBack heldBack(listPack_);
  // Walking backwards keeps the indices still to visit valid: with rows 1 and 2 selected, removing
  // 2 first leaves row 1 at index 1.
  for (int i = Count() - 1; i >= 0; --i) {
    if (listPack_->topLevelItem(i)->isSelected()) RemoveAt(i);
  }
}

}  // namespace vkz::ui
