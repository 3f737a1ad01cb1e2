/*
 * Builds the user-manual window: two icon boxes down the left, the manual's text in a read-only
 * memo beside them, and a close button anchored to the bottom edge. The text is the static
 * ManualLines joined into one plain text, so it can be read without building the window. The
 * window has a fixed size and a title bar without buttons. Each time the program shows it, it is
 * centred on formMain.
 */
#include "ui/windows/bantuan.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>

#include "ui/support/edge_anchor.h"
#include "ui/support/fonts.h"
#include "ui/support/icon_file.h"
#include "ui/support/ui_resources.h"
#include "ui/widgets/drag_memo.h"
#include "ui/windows/main_window.h"
#include "ui/windows/windows.h"

namespace vkz::ui {
namespace {

// An icon box shows the one image of the icon file that fits the system's
// icon size and the display's colour depth, unscaled, at its top left.
QLabel* IconBox(QWidget* parent, const char* name, const char* iconFile, QRect geometry) {
  auto* box = new QLabel(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setGeometry(geometry);
  box->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The style's large-icon size picks which image of the icon file is used. When the window has no
  // screen yet, a depth of 32 stands in for the display's colour depth.
  const int iconSize = parent->style()->pixelMetric(QStyle::PM_LargeIconSize);
  const int depth = parent->screen() ? parent->screen()->depth() : 32;
  box->setPixmap(QPixmap::fromImage(BestIconImage(ResourceBytes(QString::fromLatin1(iconFile)), iconSize, depth)));
  return box;
}

DragMemo* ManualText(QWidget* parent) {
  auto* memo = new DragMemo(parent);
  memo->setObjectName(QStringLiteral("Memo1"));
  memo->setGeometry(68, 18, 247, 257);
  memo->setReadOnly(true);
  memo->setFrameShape(QFrame::NoFrame);
  memo->setFont(TitleFont(11, false));
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // No border, the button face behind the text.
  QPalette palette = memo->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Window));
  memo->setPalette(palette);
  // With no document margin the first character sits at the memo's top left, at x 68, to the right
  // of the icon boxes.
  memo->document()->setDocumentMargin(0);
  // Lines join with '\n', so the empty QString between the two sections becomes a blank line
  // separating them.
  memo->setPlainText(TformPedoman::ManualLines().join(u'\n'));
  // A click starts a drag; the keyboard still reaches the text.
  memo->setFocusPolicy(Qt::TabFocus);
  return memo;
}

}  // namespace

// Each sub-step's continuation starts with four spaces so that it lines up under the text after
// its number.
QStringList TformPedoman::ManualLines() {
  return {
      QStringLiteral("Pemampatan Arsip :"),
      QStringLiteral("1. Masukkan arsip yang akan dimampatkan ke "),
      QStringLiteral("    dalam daftar \"arsip yang akan diproses\" "),
      QStringLiteral("    dengan menggunakan tombol tambah"),
      QStringLiteral("2. Klik tombol \"Mampatkan\""),
      QStringLiteral("3. Tentukan alamat direktori tempat menyimpan "),
      QStringLiteral("    arsip VKZ (arsip yang telah dimampatkan)"),
      QString(),
      QStringLiteral("Penirmampatan Arsip :"),
      QStringLiteral("1. Masukkan arsip yang akan dinirmampatkan ke "),
      QStringLiteral("    dalam daftar \"arsip yang akan diproses\" "),
      QStringLiteral("    dengan menggunakan tombol tambah"),
      QStringLiteral("2. Klik tombol \"Nirmampatkan\""),
      QStringLiteral("3. Tentukan alamat direktori tempat menyimpan"),
      QStringLiteral("    arsip-arsip hasil penirmampatan"),
  };
}

TformPedoman::TformPedoman() {
  setObjectName(QStringLiteral("formPedoman"));
  setWindowTitle(QStringLiteral("Pedoman Penggunaan"));
  // A fixed single border without title-bar buttons or system menu.
  SetTitleBarWithoutButtons(this, Border::Fixed);
  setFont(WindowFont());
  // The window keeps kClientSize (339 by 327) and cannot be resized.
  setFixedSize(kClientSize);

  Image1 = IconBox(this, "Image1", "box_closed.ico", QRect(22, 20, 35, 33));
  Image2 = IconBox(this, "Image2", "box_open.ico", QRect(20, 150, 37, 35));
  Memo1 = ManualText(this);

  BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Tutup"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setAutoDefault(true);
  // Placed at its designed rectangle and tied to the bottom edge of a 339 by 327 client area,
  // which puts it 11 pixels above the bottom.
  EdgeAnchor::Anchor(BitBtn1, QRect(126, 291, 75, 25), kClientSize, Qt::BottomEdge);
  // The button closes only this window; the main window and the program go on.
  connect(BitBtn1, &QPushButton::clicked, this, &QWidget::close);

  // Tab moves from the close button to the memo. The memo takes the focus only by Tab.
  setTabOrder(BitBtn1, Memo1);
  // The close button has the focus on opening, and as the auto-default button it answers Enter.
  BitBtn1->setFocus();
}

void TformPedoman::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Only a show the program asks for re-centres the window. A spontaneous show, such as a restore
  // from a minimize, leaves it where it is.
  if (!event->spontaneous()) CentreOn(this, formMain);
}

}  // namespace vkz::ui
