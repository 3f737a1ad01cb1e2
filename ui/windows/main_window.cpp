/*
 * Builds the main window: the constructor makes the menu, the command buttons, the progress
 * display, the folder browser, the processing list and the status bar on one central client
 * widget, then wires up the objects that work on them. The entries object takes the list view, its
 * model and the status bar's total panel. The run state takes references to the progress display,
 * the entries, the file system and the clock. Both must therefore come after those parts exist.
 * outerSize_ is applied at creation and on every show the program asks for, and the first such
 * show also centres the window once. Closing the window or choosing Exit ends the application.
 */
#include "ui/windows/main_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolButton>

#include "archive/display_texts.h"
#include "archive/run_state.h"
#include "platform/files/posix_file_system.h"
#include "platform/files/system_clock.h"
#include "ui/browser/shown_errors.h"
#include "ui/browser/t_shell_combo_box.h"
#include "ui/browser/t_shell_list_view.h"
#include "ui/browser/t_shell_tree_view.h"
#include "ui/support/edge_anchor.h"
#include "ui/support/edge_snap.h"
#include "ui/support/fonts.h"
#include "ui/support/frame_centring.h"
#include "ui/support/outer_size.h"
#include "ui/support/ui_resources.h"
#include "ui/widgets/file_drag_source.h"
#include "ui/widgets/image_right_button.h"
#include "ui/widgets/list_pack_drop.h"
#include "ui/widgets/list_pack_entries.h"
#include "ui/widgets/list_pack_model.h"
#include "ui/widgets/list_pack_view.h"
#include "ui/widgets/placed_label.h"
#include "ui/widgets/text_row_height.h"
#include "ui/windows/bantuan.h"
#include "ui/windows/browser_views.h"
#include "ui/windows/save_dialog.h"
#include "ui/windows/tentang_vorkel.h"
#include "ui/windows/windows.h"

namespace vkz::ui {
namespace {

// The client area below the menu bar and above the status bar, as designed.
constexpr QSize kDesignedClient{689, 533};

// A button with its name, caption, hint and image.
template <typename Button>
Button* MakeButton(QWidget* parent, const char* name, const QString& caption, const QString& hint, const char* image,
                   QSize imageSize, QRect geometry) {
  // The parent owns the button through Qt's parent-child tree, so the caller does not delete it.
  auto* button = new Button(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(caption);
  button->setToolTip(hint);
  // The image is loaded from the resources by file name and drawn at imageSize, set on the next
  // line.
  button->setIcon(QIcon(ResourcePixmap(QString::fromLatin1(image))));
  button->setIconSize(imageSize);
  button->setGeometry(geometry);
  return button;
}

// A flat button: no raised border until the pointer is over it; it takes no
// keyboard focus.
template <typename Button>
Button* FlatButton(QWidget* parent, const char* name, const QString& caption, const QString& hint, const char* image,
                   QSize imageSize, QRect geometry) {
  Button* button = MakeButton<Button>(parent, name, caption, hint, image, imageSize, geometry);
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

// A flat button with its image above its caption, showing the hand pointer.
QToolButton* CommandButton(QWidget* parent, const char* name, const QString& caption, const QString& hint,
                           const char* image, QSize imageSize, QRect geometry) {
  auto* button = FlatButton<QToolButton>(parent, name, caption, hint, image, imageSize, geometry);
  button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

// A push button with its image above its caption; it takes the focus.
QToolButton* PushButton(QWidget* parent, const char* name, const QString& caption, const QString& hint,
                        const char* image, QSize imageSize, QRect geometry) {
  // Built with MakeButton rather than FlatButton, so it keeps its raised border and its hand-free
  // pointer.
  auto* button = MakeButton<QToolButton>(parent, name, caption, hint, image, imageSize, geometry);
  button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  // Strong focus lets Tab reach addButt and RmvButt, which SetTabOrder links into the chain.
  button->setFocusPolicy(Qt::StrongFocus);
  return button;
}

QLabel* StatusPanel(QStatusBar* bar, const QString& text) {
  auto* panel = new QLabel(text, bar);
  // The sunken panel frame draws each status field as its own inset box, and the indent keeps its
  // text 2 pixels off the frame.
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->setIndent(2);
  return panel;
}

}  // namespace

TformMain::TformMain() {
  setObjectName(QStringLiteral("formMain"));
  setWindowTitle(QStringLiteral("Kompresi Vorkel"));
  // A single border that cannot be resized; minimize but no maximize.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setFont(WindowFont());
  // kOuterSize (695 by 600) includes the frame, while the widgets are laid out in the 689 by 533
  // client area.
  outerSize_ = new OuterSize(this, kOuterSize, OuterSize::Border::Fixed);
  // The centring is given the same outer size, so it centres the whole frame and not only the
  // client area.
  centring_ = new FrameCentring(this, ScreenCentre);
  centring_->SetOuterSize(kOuterSize);
  // No member keeps the snapping object. It is created for its effect on this window alone.
  new EdgeSnap(this, kSnapDistance);

  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("clientArea"));
  // Every child below is placed in absolute coordinates of this client widget, which starts under
  // the menu bar.
  setCentralWidget(client);

  CreateMenu();
  CreateCommandButtons(client);
  CreateProgressDisplay(client);
  CreateBrowser(client);
  CreateProcessingList(client);
  CreateStatusBar();
  SaveDialog1 = new TSaveDialog(this);
  // The cast holds because CreateProcessingList gave listPack a ListPackModel as its model.
  listEntries_ =
      std::make_unique<ListPackEntries>(listPack, static_cast<ListPackModel*>(listPack->model()), statBarPanels_[1]);
  // After a drop onto the list, the total size is rewritten, and any error it throws goes to the
  // error box instead of the event loop.
  new ListPackDrop(listPack, *listEntries_, [this] { browser::ShowingErrors([this] { updateTotalSize(); }); });
  new FileDragSource(ShellListView1);
  files_ = std::make_unique<PosixFileSystem>();
  clock_ = std::make_unique<SystemClock>();
  // runState_ is declared after files_, clock_, listEntries_ and progressDisplay_, so it is
  // destroyed first and never outlives the objects it refers to.
  runState_ = std::make_unique<RunState>(*progressDisplay_, *listEntries_, *files_, *clock_);
  // Tab order can be set only once all the widgets in the chain exist.
  SetTabOrder();
  FormCreate();
}

// Defined here, where RunState, ListPackEntries and the other unique_ptr targets are complete
// types; in the header they are only declared.
TformMain::~TformMain() = default;

void TformMain::CreateCommandButtons(QWidget* client) {
  spbtnCreate =
      CommandButton(client, "spbtnCreate", QStringLiteral("Mampatkan"), QStringLiteral("Mampatkan Arsip (Ctrl + M)"),
                    "create.png", QSize(48, 48), QRect(0, 0, 89, 73));
  spbtnExtract = CommandButton(client, "spbtnExtract", QStringLiteral("Nirmampatkan"),
                               QStringLiteral("Nirmampatkan Arsip (Ctrl + N)"), "extract.png", QSize(48, 46),
                               QRect(88, 0, 89, 73));
  connect(spbtnCreate, &QToolButton::clicked, this, &TformMain::spbtnCreateClick);
  connect(spbtnExtract, &QToolButton::clicked, this, &TformMain::spbtnExtractClick);

  Bevel1 = new QFrame(client);
  Bevel1->setObjectName(QStringLiteral("Bevel1"));
  Bevel1->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  // A 9-pixel sunken line at y 72, the full 689-pixel client width, separates the two command
  // buttons (73 high) from the browser.
  Bevel1->setGeometry(0, 72, 689, 9);
}

void TformMain::CreateProgressDisplay(QWidget* client) {
  ProgressBar1 = new QProgressBar(client);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setGeometry(232, 8, 449, 17);
  // The bar runs from 0 to 100 and starts empty, with no text drawn on it.
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  ProgressBar1->setTextVisible(false);
  keadaanProses = PlacedLabel(client, "keadaanProses", QString::fromLatin1(kIdleStateText), QPoint(232, 32));
  labelProgress = PlacedLabel(client, "labelProgress", QString::fromLatin1(kStartStepText), QPoint(232, 48));
  // The progress display is made after the labels and the bar it updates, which start with the
  // idle and start-step texts.
  progressDisplay_ = std::make_unique<WindowProgressDisplay>(this, keadaanProses, labelProgress, ProgressBar1);
}

void TformMain::CreateBrowser(QWidget* client) {
  Label1 = PlacedLabel(client, "Label1", QStringLiteral("Pohon Direktori"), QPoint(10, 88));
  Label3 = PlacedLabel(client, "Label3", QStringLiteral("Arsip dalam Direktori"), QPoint(234, 88));
  refButt = FlatButton<ImageRightButton>(client, "refButt", QStringLiteral("Segarkan "),
                                         QStringLiteral("Menyegarkan isi daftar arsip dalam direktori"), "refresh.png",
                                         QSize(15, 15), QRect(460, 82, 111, 22));
  upButtSp = FlatButton<ImageRightButton>(client, "upButtSp", QStringLiteral("Kembali ke atas"),
                                          QStringLiteral("Kembali ke direktori sebelumnya"), "up.png", QSize(20, 20),
                                          QRect(570, 82, 111, 22));
  // Only upButtSp is tied to the right edge of the designed client area, at the same rectangle it
  // was given. refButt keeps its fixed place.
  EdgeAnchor::Anchor(upButtSp, QRect(570, 82, 111, 22), kDesignedClient, Qt::RightEdge);
  connect(refButt, &QToolButton::clicked, this, &TformMain::refButtClick);
  connect(upButtSp, &QToolButton::clicked, this, &TformMain::upButtSpClick);

  // The three views come back already linked to each other, and only their pointers are kept here.
  const BrowserViews views = CreateBrowserViews(client);
  ShellComboBox1 = views.comboBox;
  ShellTreeView1 = views.treeView;
  ShellListView1 = views.listView;
}

void TformMain::CreateProcessingList(QWidget* client) {
  Label2 = PlacedLabel(client, "Label2", QStringLiteral("Arsip yang akan diproses"), QPoint(232, 360));

  listPack = new ListPackView(client);
  listPack->setObjectName(QStringLiteral("listPack"));
  listPack->setGeometry(232, 376, 449, 145);
  // The columns' captions and the size column's alignment come with the rows.
  listPack->setModel(new ListPackModel(listPack));
  // Users can resize a column only between 50 and 500 pixels, and columns cannot be reordered.
  listPack->header()->setMinimumSectionSize(50);
  listPack->header()->setMaximumSectionSize(500);
  listPack->header()->setStretchLastSection(false);
  listPack->header()->setSectionsMovable(false);
  // Widths of 180 + 90 + 175 make 445 pixels, 4 short of the 449-pixel view. Without a stretched
  // last section, no column widens on its own.
  listPack->setColumnWidth(0, 180);
  listPack->setColumnWidth(1, 90);
  listPack->setColumnWidth(2, 175);
  // Gives the rows the height of an icon row, not just the font's height.
  listPack->setItemDelegate(new TextRowHeight(listPack));
  listPack->setSelectionMode(QAbstractItemView::ExtendedSelection);
  listPack->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Whole rows are selected, several at once with Shift or Ctrl, and no cell can be edited.
  listPack->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The selection shows only while the list has the keyboard focus.
  QPalette palette = listPack->palette();
  // The inactive highlight takes the inactive base and text colours, so selected rows look like
  // plain rows when the list is unfocused.
  palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Inactive, QPalette::Base));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText, palette.color(QPalette::Inactive, QPalette::Text));
  listPack->setPalette(palette);

  addButt = PushButton(client, "addButt", QStringLiteral("Tambah"), QStringLiteral("Tambah Arsip (Ins)"), "add.png",
                       QSize(26, 32), QRect(40, 416, 73, 73));
  RmvButt = PushButton(client, "RmvButt", QStringLiteral("Hapus"), QStringLiteral("Hapus Arsip (Del)"), "remove.png",
                       QSize(30, 36), QRect(112, 416, 73, 73));
  connect(addButt, &QToolButton::clicked, this, &TformMain::addButtClick);
  connect(RmvButt, &QToolButton::clicked, this, &TformMain::RmvButtClick);
}

void TformMain::CreateStatusBar() {
  statBar = new QStatusBar(this);
  statBar->setObjectName(QStringLiteral("statBar"));
  statBar->setSizeGripEnabled(false);
  statBar->setToolTip(QStringLiteral("Ukuran semua file"));
  // The bar keeps a fixed 19-pixel height, with no size grip, as fits a window that cannot be
  // resized.
  statBar->setFixedHeight(19);
  statBarPanels_[0] = StatusPanel(statBar, QStringLiteral("Ukuran Semua File :"));
  // Panel 0 holds the caption at a fixed 125 pixels, and panel 1 beside it holds the total.
  statBarPanels_[0]->setFixedWidth(125);
  statBar->addWidget(statBarPanels_[0]);
  // The total takes the rest of the bar, at least its designed 50 pixels: a
  // total cut short would read as another number.
  statBarPanels_[1] = StatusPanel(statBar, QStringLiteral("0 KB"));
  statBarPanels_[1]->setMinimumWidth(50);
  statBar->addWidget(statBarPanels_[1], 1);
  setStatusBar(statBar);
}

// panel is 0 for the caption or 1 for the total, the only two panels made in CreateStatusBar.
QString TformMain::statBarPanelText(int panel) const { return statBarPanels_[panel]->text(); }

void TformMain::setStatBarPanelText(int panel, const QString& text) { statBarPanels_[panel]->setText(text); }

void TformMain::SetTabOrder() {
  QWidget* const order[] = {ShellTreeView1, ShellListView1, addButt, RmvButt, listPack, ShellComboBox1};
  // Each widget is linked to the next: tree, file list, Tambah, Hapus, processing list, folder
  // combo box.
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
  // The keyboard starts in the folder tree.
  ShellTreeView1->setFocus();
}

// Applied once all widgets exist, so the frame is sized before the first show.
void TformMain::FormCreate() { outerSize_->Apply(); }

// Centred on the screen when it first appears; after that it stays where
// the user puts it.
void TformMain::FormShow() {
  // Reapplied on every show the program asks for. placed_ makes sure only the first show centres
  // the window.
  outerSize_->Apply();
  if (placed_) return;
  centring_->Centre();
  placed_ = true;
}

void TformMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Spontaneous shows, such as a restore from a minimize by the window system, skip FormShow and
  // keep the window's place and size.
  if (!event->spontaneous()) FormShow();
}

// Closing the main window ends the program, whatever other window is open.
void TformMain::closeEvent(QCloseEvent* event) {
  event->accept();
  // The event loop is told to return 0 even while a secondary window is still open.
  QCoreApplication::exit(0);
}

// Exit does the same as closing the window, but without a close event.
void TformMain::Exit1Click() { QCoreApplication::exit(0); }

// The manual and About windows open through ShowWindow, the same way the commands' own windows are
// shown.
void TformMain::Manual1Click() { ShowWindow(formPedoman); }

void TformMain::About1Click() { ShowWindow(Tentang); }

}  // namespace vkz::ui
