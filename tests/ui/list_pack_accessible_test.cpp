// What assistive technology sees of listPack: a table of its rows and columns
// under the header's texts, with the selection and the current cell, that
// follows the rows a run takes off the top.
#include <QAccessible>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTest>

#include "support/qt/window_driver.h"
#include "support/qt/window_test_main.h"
#include "ui/widgets/list_pack_model.h"
#include "ui/widgets/list_pack_view.h"
#include "ui/windows/main_window.h"
#include "ui/windows/windows.h"

namespace vkz::test {

using namespace vkz::ui;

namespace {

void ListRows(int count) {
  for (int i = 0; i < count; ++i) {
    const QString name = QStringLiteral("berkas-%1.txt").arg(i);
    AddListEntry(name, QStringLiteral("%1 KB").arg(i * 3),
                 QStringLiteral("/data/%1/%2").arg(QString::number(i % 2), name));
  }
}

QAccessibleInterface* ListTable() { return QAccessible::queryAccessibleInterface(formMain->listPack); }

QAccessibleInterface* Cell(int row, int column) { return ListTable()->tableInterface()->cellAt(row, column); }

// The row selected and current, as a click makes it.
void ClickListedRow(int row) {
  ListPackView* view = formMain->listPack;
  view->selectionModel()->setCurrentIndex(view->model()->index(row, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QString Name(QAccessibleInterface* iface) { return iface ? iface->text(QAccessible::Name) : QStringLiteral("<none>"); }

// What the toolkit was told, while a test listens.
struct Heard {
  QAccessible::Event type;
  int child;
  int firstRow;
  int lastRow;
  int change;
  bool operator==(const Heard&) const = default;
};
QList<Heard>* heard = nullptr;

void Listen(QAccessibleEvent* event) {
  if (!heard || event->object() != formMain->listPack) return;
  int first = -1;
  int last = -1;
  int type = -1;
  if (event->type() == QAccessible::TableModelChanged) {
    const auto* change = static_cast<QAccessibleTableModelChangeEvent*>(event);
    first = change->firstRow();
    last = change->lastRow();
    type = change->modelChangeType();
  }
  heard->append({event->type(), event->child(), first, last, type});
}

}  // namespace

class ListPackAccessibleTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY(StartProgramWindows()); }
  void cleanupTestCase() { DestroyWindows(); }
  void cleanup() { QVERIFY(ResetProgramWindows()); }

  // Every cell's text is the model's; each cell knows its place, its header
  // and its table, and is found there by number and by point.
  void seenAsATableOfTheRowsUnderTheHeader() {
    ListRows(5);
    const QAbstractItemModel* model = formMain->listPack->model();
    QAccessibleInterface* table = ListTable();
    QVERIFY(table && table->tableInterface());
    QCOMPARE(table->role(), QAccessible::Table);
    QCOMPARE(table->tableInterface()->rowCount(), 5);
    QCOMPARE(table->tableInterface()->columnCount(), 3);
    QCOMPARE(table->childCount(), 3 * (5 + 1));
    QStringList captions;
    for (int column = 0; column < 3; ++column) {
      QAccessibleInterface* header = table->child(column);
      QCOMPARE(header->role(), QAccessible::ColumnHeader);
      captions << Name(header);
      QCOMPARE(captions.back(), model->headerData(column, Qt::Horizontal).toString());
      QCOMPARE(table->tableInterface()->columnDescription(column), captions.back());
    }
    QCOMPARE(captions.filter(QRegularExpression(".")).size(), 3);
    for (int row = 0; row < 5; ++row) {
      for (int column = 0; column < 3; ++column) {
        QAccessibleInterface* cell = Cell(row, column);
        QVERIFY(cell && cell->tableCellInterface());
        QCOMPARE(cell->role(), QAccessible::Cell);
        QCOMPARE(Name(cell), ListedText(row, column));
        QCOMPARE(cell->tableCellInterface()->rowIndex(), row);
        QCOMPARE(cell->tableCellInterface()->columnIndex(), column);
        QCOMPARE(Name(cell->tableCellInterface()->columnHeaderCells().value(0)), captions[column]);
        QCOMPARE(cell->parent(), table);
        QCOMPARE(table->child(table->indexOfChild(cell)), cell);
      }
    }
    ListPackView* view = formMain->listPack;
    const QRect visual = view->visualRect(model->index(2, 1));
    QCOMPARE(Cell(2, 1)->rect(), visual.translated(view->viewport()->mapToGlobal(QPoint())));
    const QPoint inside = Cell(2, 1)->rect().center();
    QCOMPARE(table->childAt(inside.x(), inside.y()), Cell(2, 1));
    const QPoint onCaption = table->child(2)->rect().center();
    QCOMPARE(table->childAt(onCaption.x(), onCaption.y()), table->child(2));
  }

  // Selected cells are the cells of the rows the view selects, by the mouse,
  // the keys or the table itself; the current cell is the one in focus.
  void selectionAndCurrentCellAreTheView() {
    ListRows(6);
    ListPackView* view = formMain->listPack;
    QAccessibleTableInterface* table = ListTable()->tableInterface();
    view->setFocus();
    QTRY_VERIFY(view->hasFocus());
    ClickListedRow(1);
    for (int column = 0; column < 3; ++column) QVERIFY(Cell(1, column)->state().selected);
    QVERIFY(Cell(1, 0)->state().selectable);
    QVERIFY(!Cell(0, 0)->state().selected);
    QCOMPARE(table->selectedRows(), QList<int>{1});
    QCOMPARE(table->selectedCellCount(), 3);
    QCOMPARE(ListTable()->focusChild(), Cell(1, 0));
    QVERIFY(Cell(1, 0)->state().focused);

    QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(table->selectedRows(), (QList<int>{1, 2}));
    QVERIFY(Cell(2, 2)->tableCellInterface()->isSelected());
    QCOMPARE(ListTable()->focusChild(), Cell(2, 0));
    QVERIFY(Cell(2, 0)->state().focused);
    QVERIFY(!Cell(1, 0)->state().focused);

    QVERIFY(table->unselectRow(1));
    QVERIFY(table->selectRow(4));
    QVERIFY(!ListedRowSelected(1));
    QVERIFY(ListedRowSelected(4));
    QVERIFY(!Cell(1, 1)->state().selected);
    QVERIFY(Cell(4, 1)->state().selected);
  }

  // As a run takes its files off the top: the counts drop, and each number
  // stands for the cell now in its place, selected or not.
  void rowsTakenOffTheTopMoveTheCellsUp() {
    ListRows(8);
    SelectListedRow(3);
    QAccessibleInterface* table = ListTable();
    QStringList before;
    for (int row = 0; row < 8; ++row) before << Name(Cell(row, 0));
    ProcessingList& entries = formMain->processingList();
    for (int taken = 1; taken <= 3; ++taken) {
      entries.RemoveFirst();
      QCOMPARE(table->tableInterface()->rowCount(), 8 - taken);
      QCOMPARE(table->childCount(), 3 * (8 - taken + 1));
      for (int row = 0; row < 8 - taken; ++row) {
        QCOMPARE(Name(Cell(row, 0)), before[row + taken]);
        QCOMPARE(Name(Cell(row, 2)), ListedText(row, 2));
        QCOMPARE(Cell(row, 1)->state().selected, row == 3 - taken);
      }
      QVERIFY(!table->tableInterface()->cellAt(8 - taken, 0));
    }
  }

  // Where the platform has a listener (a desktop's accessibility bus), the
  // view tells it of the current cell, the selection and rows that come and
  // go. The offscreen platform has none: the toolkit then sends nothing.
  void tellsListenersOfChanges() {
    if (!QAccessible::isActive()) QSKIP("no assistive technology listens on this platform");
    ListRows(4);
    ListPackView* view = formMain->listPack;
    view->setFocus();
    QTRY_VERIFY(view->hasFocus());
    QList<Heard> events;
    heard = &events;
    const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler(&Listen);
    ClickListedRow(2);
    formMain->processingList().RemoveFirst();
    AddListEntry(QStringLiteral("baru.txt"), QStringLiteral("1 KB"), QStringLiteral("/data/baru.txt"));
    QAccessible::installUpdateHandler(before);
    heard = nullptr;
    const int cellOfRow2 = 3 * (2 + 1);
    QVERIFY2(events.contains(Heard{QAccessible::Focus, cellOfRow2, -1, -1, -1}), "no focus on row 2");
    QVERIFY2(events.contains(Heard{QAccessible::SelectionAdd, cellOfRow2, -1, -1, -1}), "no selection of row 2");
    const auto changed = [&](QAccessibleTableModelChangeEvent::ModelChangeType type, int row) {
      return std::any_of(events.cbegin(), events.cend(), [&](const Heard& event) {
        return event.type == QAccessible::TableModelChanged && event.change == type && event.firstRow == row &&
               event.lastRow == row;
      });
    };
    QVERIFY2(changed(QAccessibleTableModelChangeEvent::RowsRemoved, 0), "no first row removed");
    QVERIFY2(changed(QAccessibleTableModelChangeEvent::RowsInserted, 3), "no row added at the end");
    QCOMPARE(Name(Cell(1, 0)), ListedText(1, 0));
  }
};

}  // namespace vkz::test

VKZ_WINDOW_TEST_MAIN(vkz::test::ListPackAccessibleTest)
#include "list_pack_accessible_test.moc"
