#pragma once
// listPack's view: a flat list in details view, rows of one height under a
// header of columns, drawn and driven row for row as the toolkit's tree view
// draws and drives a list without children. The tree view lays out every row
// again whenever one is taken away, and a run takes thousands of rows off the
// top one by one; this view places a row by arithmetic, so a row that goes
// costs the rows in sight, not the rows in the list.
#include <QAbstractItemView>
#include <QBasicTimer>
#include <QElapsedTimer>
#include <QFont>
#include <QList>
#include <QPersistentModelIndex>

class QHeaderView;

namespace vkz::ui {

class ListPackModel;

class ListPackView : public QAbstractItemView {
  Q_OBJECT

 public:
  explicit ListPackView(QWidget* parent = nullptr);

  void setModel(QAbstractItemModel* model) override;
  void setSelectionModel(QItemSelectionModel* selectionModel) override;
  QHeaderView* header() const { return header_; }
  int columnWidth(int column) const;
  void setColumnWidth(int column, int width);
  int columnViewportPosition(int column) const;
  // The height every row has: the first row's, as the tree view measures
  // rows of one height; 0 while the list is empty.
  int rowHeight() const { return rowHeight_; }

  QRect visualRect(const QModelIndex& index) const override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  QModelIndex indexAt(const QPoint& point) const override;
  void keyboardSearch(const QString& search) override;
  void doItemsLayout() override;
  void reset() override;
  void selectAll() override;
  int sizeHintForColumn(int column) const override;

 public slots:
  void resizeColumnToContents(int column);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
  int horizontalOffset() const override;
  int verticalOffset() const override;
  bool isIndexHidden(const QModelIndex& index) const override;
  void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
  QRegion visualRegionForSelection(const QItemSelection& selection) const override;
  void scrollContentsBy(int dx, int dy) override;
  void updateGeometries() override;
  QSize viewportSizeHint() const override;
  void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                   const QList<int>& roles = QList<int>()) override;
  void rowsInserted(const QModelIndex& parent, int start, int end) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

 private:
  void RowsRemoved(const QModelIndex& parent, int first, int last);
  void ColumnResized(int column);
  void DrawRow(QPainter* painter, const QStyleOptionViewItem& option, int row, QPair<int, int> columns) const;
  void CalcColumnPositions(int left, int right, QList<int>* columns,
                           QList<QStyleOptionViewItem::ViewItemPosition>* positions) const;
  QPair<int, int> StartAndEndColumns(const QRect& rect) const;
  int RowCount() const;
  bool ColumnHiddenAt(int visual) const;
  int TopRow() const;
  int RowAt(int y) const;
  int RowTop(int row) const;
  QModelIndex IndexOf(int row, int column = 0) const;
  int RowSizeHint(int row) const;
  // Measures the first row again; true when the height changed.
  bool MeasureRowHeight();
  int RowsInViewport() const;
  bool IsPlainRow(int row) const;
  void UpdateScrollBars();
  // Repaints the rows from `row` down, where the rows moved or changed.
  void UpdateRowsFrom(int row);
  void SetHover(const QModelIndex& index);
  void Select(int top, int bottom, int leftColumn, int rightColumn, QItemSelectionModel::SelectionFlags command);

  QHeaderView* header_;
  int rowHeight_ = 0;
  // The height of a row of printable ASCII texts alone, measured once for
  // the font, style and delegate it was measured with; 0 until then.
  struct PlainRows {
    int height = 0;
    QFont font;
    const QStyle* style = nullptr;
    const QAbstractItemDelegate* delegate = nullptr;
  };
  PlainRows plain_;
  bool geometryRecursionBlock_ = false;
  bool scrolledSincePaint_ = false;              // the viewport's pixels moved and not painted since
  const ListPackModel* listPackRows_ = nullptr;  // the model, when it is the list's own
  QPersistentModelIndex hover_;
  QBasicTimer columnResizeTimer_;
  QList<int> columnsToUpdate_;
  QString keyboardInput_;
  QElapsedTimer keyboardInputTime_;
};

}  // namespace vkz::ui
