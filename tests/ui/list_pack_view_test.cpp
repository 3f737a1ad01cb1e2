// listPack's view against the toolkit's tree view over the same rows: the
// same pixels, the same keys; and a run taking rows off the top, whose
// repaints draw only the row that comes into sight, leaves on the screen what
// a full repaint draws, with the selection on the rows it was on.
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>
#include <QWindow>

#include "support/qt/frame_clock.h"
#include "support/qt/window_driver.h"
#include "support/qt/window_test_main.h"
#include "ui/widgets/list_pack_model.h"
#include "ui/widgets/list_pack_view.h"
#include "ui/widgets/text_row_height.h"
#include "ui/windows/main_window.h"
#include "ui/windows/windows.h"

namespace vkz::test {

using namespace vkz::ui;

namespace {

// Rows with a long name or path here and there, so that cells are cut short.
std::vector<ListPackRow> Rows(int count) {
  std::vector<ListPackRow> rows;
  for (int i = 0; i < count; ++i) {
    const QString name = QStringLiteral("berkas-%1%2.txt").arg(i).arg(i % 7 == 3 ? QString(40, 'x') : QString());
    const QString path = QStringLiteral("/data/%1/%2").arg(i % 5 == 1 ? QString(60, 'p') : "a", name);
    rows.push_back({name, QStringLiteral("%1 KB").arg(i * 37), path, name, path});
  }
  return rows;
}

// The settings the main window gives listPack, on either view.
template <typename View>
void AsListPack(View* view, QAbstractItemModel* rows) {
  view->setModel(rows);
  view->header()->setMinimumSectionSize(50);
  view->header()->setMaximumSectionSize(500);
  view->header()->setStretchLastSection(false);
  view->header()->setSectionsMovable(false);
  view->setColumnWidth(0, 180);
  view->setColumnWidth(1, 90);
  view->setColumnWidth(2, 175);
  view->setItemDelegate(new TextRowHeight(view));
  view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->resize(449, 145);
}

QImage Pixels(const QPixmap& picture) { return picture.toImage().convertToFormat(QImage::Format_RGB32); }

// What the window shows of `widget` now, as painted bit by bit.
QImage OnScreen(QWidget* widget) {
  const QPoint at = widget->mapTo(widget->window(), QPoint());
  return Pixels(
      widget->screen()->grabWindow(widget->window()->winId(), at.x(), at.y(), widget->width(), widget->height()));
}

// Alike to one step of a colour channel: a selected row drawn in pieces, as
// it comes into sight bit by bit, rounds its edges' shades differently from
// one drawn whole, in the tree view too when it scrolls.
bool AlmostSame(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return false;
  for (int y = 0; y < a.height(); ++y) {
    const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) {
      if (std::abs(qRed(p[x]) - qRed(q[x])) > 1 || std::abs(qGreen(p[x]) - qGreen(q[x])) > 1 ||
          std::abs(qBlue(p[x]) - qBlue(q[x])) > 1)
        return false;
    }
  }
  return true;
}

QList<int> SelectedRows(const QAbstractItemView& view) {
  QList<int> rows;
  for (const QModelIndex& index : view.selectionModel()->selectedRows()) rows << index.row();
  std::sort(rows.begin(), rows.end());
  return rows;
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

enum class Shown { Plain, SelectedWithFocus, ScrolledDown, ScrolledSideways, Empty };

}  // namespace

class ListPackViewTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY(StartProgramWindows()); }
  void cleanupTestCase() { DestroyWindows(); }
  void cleanup() { QVERIFY(ResetProgramWindows()); }

  void drawsAsTheTreeViewDraws_data() {
    QTest::addColumn<Shown>("shown");
    QTest::newRow("plain") << Shown::Plain;
    QTest::newRow("selected rows, the current one with the focus") << Shown::SelectedWithFocus;
    QTest::newRow("scrolled down") << Shown::ScrolledDown;
    QTest::newRow("scrolled sideways") << Shown::ScrolledSideways;
    QTest::newRow("empty") << Shown::Empty;
  }
  void drawsAsTheTreeViewDraws() {
    QFETCH(Shown, shown);
    QWidget window;
    window.setFont(formMain->font());
    ListPackModel rows;
    if (shown != Shown::Empty) rows.Append(Rows(30));
    auto* ours = new ListPackView(&window);
    auto* tree = new QTreeView(&window);
    tree->setRootIsDecorated(false);
    tree->setUniformRowHeights(true);
    AsListPack(ours, &rows);
    AsListPack(tree, &rows);
    tree->move(0, 150);
    // Neither view has the focus unless the case gives it.
    auto* elsewhere = new QWidget(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    elsewhere->setFocus();
    QAbstractItemView* const views[] = {ours, tree};
    QList<QImage> pictures;
    for (QAbstractItemView* view : views) {
      if (shown == Shown::SelectedWithFocus) {
        view->setFocus();
        view->selectionModel()->select(rows.index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        view->selectionModel()->setCurrentIndex(rows.index(3, 1),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
      }
      if (shown == Shown::ScrolledDown) view->verticalScrollBar()->setValue(12);
      if (shown == Shown::ScrolledSideways) view->horizontalScrollBar()->setValue(40);
      pictures << Pixels(view->grab());
    }
    QCOMPARE(ours->verticalScrollBar()->maximum(), tree->verticalScrollBar()->maximum());
    QCOMPARE(ours->horizontalScrollBar()->maximum(), tree->horizontalScrollBar()->maximum());
    QVERIFY(pictures[0] == pictures[1]);
  }

  // Each sequence from the top of a fresh pair of views; the current cell
  // and the selected rows end up where the tree view puts them.
  void keysMoveAsInTheTreeView_data() {
    QTest::addColumn<QList<int>>("keys");
    QTest::newRow("down, down") << QList<int>{Qt::Key_Down, Qt::Key_Down};
    QTest::newRow("up past the top") << QList<int>{Qt::Key_Down, Qt::Key_Up, Qt::Key_Up};
    QTest::newRow("end, then down") << QList<int>{Qt::Key_End, Qt::Key_Down};
    QTest::newRow("page down twice, page up") << QList<int>{Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp};
    QTest::newRow("shift+down extends") << QList<int>{Qt::Key_Down, Qt::Key_Down | int(Qt::ShiftModifier),
                                                      Qt::Key_Down | int(Qt::ShiftModifier)};
    QTest::newRow("ctrl+space, home") << QList<int>{Qt::Key_Down, Qt::Key_Down | int(Qt::ControlModifier),
                                                    Qt::Key_Space | int(Qt::ControlModifier), Qt::Key_Home};
    QTest::newRow("right scrolls, left back") << QList<int>{Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left};
    QTest::newRow("typed name") << QList<int>{Qt::Key_B, Qt::Key_E};
  }
  void keysMoveAsInTheTreeView() {
    QFETCH(QList<int>, keys);
    QWidget window;
    ListPackModel rows;
    rows.Append(Rows(30));
    auto* ours = new ListPackView(&window);
    auto* tree = new QTreeView(&window);
    tree->setRootIsDecorated(false);
    tree->setUniformRowHeights(true);
    AsListPack(ours, &rows);
    AsListPack(tree, &rows);
    tree->move(0, 150);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QAbstractItemView* const views[] = {ours, tree};
    QList<QList<int>> seen;
    for (QAbstractItemView* view : views) {
      view->setFocus();
      for (const int key : keys)
        QTest::keyClick(view, Qt::Key(key & ~Qt::KeyboardModifierMask),
                        Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
      seen << QList<int>{view->currentIndex().row(), view->currentIndex().column(), view->verticalScrollBar()->value(),
                         view->horizontalScrollBar()->value()}
           << SelectedRows(*view);
    }
    QCOMPARE(seen[0], seen[2]);
    QCOMPARE(seen[1], seen[3]);
  }

  // Rows are as tall as the first row, as in the tree view; a name on two
  // lines makes a taller first row, a name in another script another one.
  void rowHeightFollowsTheFirstRowAsInTheTreeView() {
    QWidget window;
    window.setFont(formMain->font());
    ListPackModel rows;
    std::vector<ListPackRow> listed = Rows(4);
    listed[1].name = QStringLiteral("dua\nbaris.txt");
    listed[2].name = QStringLiteral("\u6587\u4ef6-\u0444\u0430\u0439\u043b.txt");
    rows.Append(listed);
    auto* ours = new ListPackView(&window);
    auto* tree = new QTreeView(&window);
    tree->setRootIsDecorated(false);
    tree->setUniformRowHeights(true);
    AsListPack(ours, &rows);
    AsListPack(tree, &rows);
    tree->move(0, 150);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QList<int> heights;
    while (rows.rowCount() > 0) {
      QCOMPARE(ours->visualRect(rows.index(0, 0)).height(), tree->visualRect(rows.index(0, 0)).height());
      heights << ours->rowHeight();
      rows.RemoveRows(0, 1);
    }
    QVERIFY(heights[1] > heights[0]);
    QCOMPARE(heights[3], heights[0]);
  }

  // Clicks on rows, with Shift and Ctrl, and one below the last row; y is
  // in rows from the top of the viewport, x in the middle of the columns.
  void clicksSelectAsInTheTreeView_data() {
    QTest::addColumn<QList<QPoint>>("clicks");  // (row, modifiers)
    const int shift = int(Qt::ShiftModifier);
    const int ctrl = int(Qt::ControlModifier);
    QTest::newRow("one row") << QList<QPoint>{{2, 0}};
    QTest::newRow("shift extends") << QList<QPoint>{{1, 0}, {3, shift}};
    QTest::newRow("ctrl adds and takes away") << QList<QPoint>{{0, 0}, {2, ctrl}, {4, ctrl}, {2, ctrl}};
    QTest::newRow("below the last row") << QList<QPoint>{{1, 0}, {6, 0}};
  }
  void clicksSelectAsInTheTreeView() {
    QFETCH(QList<QPoint>, clicks);
    QWidget window;
    ListPackModel rows;
    rows.Append(Rows(5));
    auto* ours = new ListPackView(&window);
    auto* tree = new QTreeView(&window);
    tree->setRootIsDecorated(false);
    tree->setUniformRowHeights(true);
    AsListPack(ours, &rows);
    AsListPack(tree, &rows);
    tree->move(0, 150);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QAbstractItemView* const views[] = {ours, tree};
    QList<QList<int>> seen;
    for (QAbstractItemView* view : views) {
      const int rowHeight = view->visualRect(rows.index(0, 0)).height();
      QVERIFY(rowHeight > 0);
      for (const QPoint& click : clicks) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::KeyboardModifiers(click.y()),
                          QPoint(200, click.x() * rowHeight + rowHeight / 2));
      }
      seen << QList<int>{view->currentIndex().row(), view->currentIndex().column()} << SelectedRows(*view);
    }
    QCOMPARE(seen[0], seen[2]);
    QCOMPARE(seen[1], seen[3]);
  }

  // As a compression takes its files off the top of the window's list: after
  // each repaint the list on the screen is what a full repaint draws, and the
  // selected rows move up with their entries. With the list at its top, or
  // scrolled down so that the rows taken are out of sight; a long list,
  // whose scroll bar keeps its look and is not painted again; and rows taken
  // a few at a time between two paints, as a run that paints once a frame.
  void rowsTakenOffTheTopLeaveTheListAsAFullRepaintDraws_data() {
    QTest::addColumn<int>("listed");
    QTest::addColumn<int>("scrolled");
    QTest::addColumn<int>("taken");
    QTest::addColumn<bool>("barPainted");
    QTest::addColumn<int>("takenAPaint");
    QTest::newRow("at the top") << 16 << 0 << 16 << true << 1;
    QTest::newRow("scrolled down") << 16 << 6 << 16 << true << 1;
    QTest::newRow("a long list") << 3000 << 0 << 40 << false << 1;
    QTest::newRow("three a paint") << 16 << 0 << 15 << true << 3;
    QTest::newRow("four a paint, scrolled down") << 16 << 6 << 16 << true << 4;
    QTest::newRow("four a paint, a long list") << 3000 << 0 << 40 << false << 4;
  }
  void rowsTakenOffTheTopLeaveTheListAsAFullRepaintDraws() {
    QFETCH(int, listed);
    QFETCH(int, scrolled);
    QFETCH(int, taken);
    QFETCH(bool, barPainted);
    QFETCH(int, takenAPaint);
    ListPackView* list = formMain->listPack;
    auto& rows = *static_cast<ListPackModel*>(list->model());
    rows.Append(Rows(listed));
    list->setFocus();
    for (const int row : {2, 9}) SelectListedRow(row);
    list->selectionModel()->setCurrentIndex(rows.index(9, 0), QItemSelectionModel::NoUpdate);
    list->verticalScrollBar()->setValue(scrolled);
    ProcessingList& entries = formMain->processingList();
    entries.UpdateTotalSize();
    // The run starts from the event loop, the scroll bars shown.
    QCoreApplication::processEvents();
    QVERIFY(list->verticalScrollBar()->isVisible());
    // As a run slow enough to paint at every step.
    formMain->progressDisplay().SetClock(SecondPerReading());
    formMain->progressDisplay().Repaint();  // as the run does when it starts
    PaintCounter bar(list->verticalScrollBar());
    int barRepaints = 0;
    for (int i = takenAPaint; i <= taken; i += takenAPaint) {
      for (int k = 0; k < takenAPaint; ++k) {
        entries.RemoveFirst();
        entries.UpdateTotalSize();
      }
      const int before = bar.paints;  // not counting the full repaints below
      formMain->progressDisplay().Repaint();
      barRepaints += bar.paints - before;
      QCOMPARE(ListedCount(), listed - i);
      QVERIFY(AlmostSame(OnScreen(list), Pixels(list->grab())));
      QList<int> selected;
      for (const int row : {2 - i, 9 - i})
        if (row >= 0) selected << row;
      QCOMPARE(SelectedRows(*list), selected);
    }
    QCOMPARE(barRepaints > 0, barPainted);
    QCOMPARE(list->verticalScrollBar()->maximum(), std::max(0, listed - taken - list->verticalScrollBar()->pageStep()));
  }
};

}  // namespace vkz::test

VKZ_WINDOW_TEST_MAIN(vkz::test::ListPackViewTest)
#include "list_pack_view_test.moc"
