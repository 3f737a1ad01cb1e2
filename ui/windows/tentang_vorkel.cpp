/*
 * Builds the About window: fixed in size, its title bar without buttons, a logo decoded from the
 * stored JPEG, caption labels at fixed points and an OK button held to the bottom-right corner. A
 * MainWindowBlocker ties the window to the main window, and pressing OK closes it.
 */
#include "ui/windows/tentang_vorkel.h"

#include <QLabel>
#include <QPushButton>

#include "ui/support/edge_anchor.h"
#include "ui/support/fonts.h"
#include "ui/support/jpeg_image.h"
#include "ui/support/ui_resources.h"
#include "ui/widgets/placed_label.h"
#include "ui/windows/main_window_blocker.h"
#include "ui/windows/windows.h"

namespace vkz::ui {
namespace {

QLabel* Logo(QWidget* parent) {
  auto* logo = new QLabel(parent);
  logo->setObjectName(QStringLiteral("logoVorkel"));
  logo->setGeometry(11, 16, 128, 128);
  logo->setPixmap(QPixmap::fromImage(DecodeJpeg(ResourceBytes(QStringLiteral("logo.jpg")))));
  return logo;
}

}  // namespace

TTentang::TTentang(QWidget* mainWindow) {
  setObjectName(QStringLiteral("Tentang"));
  setWindowTitle(QStringLiteral("Tentang Kompresi Vorkel"));
  // A fixed single border without title-bar buttons or system menu.
  SetTitleBarWithoutButtons(this, Border::Fixed);
  setFont(WindowFont());
  setFixedSize(kClientSize);

  logoVorkel = Logo(this);
  Label1 = PlacedLabel(this, "Label1", QStringLiteral("Kompresi Vorkel"), QPoint(152, 16));
  // The larger title font makes the label's earlier size too small, so adjustSize resizes it to
  // fit the new text size.
  Label1->setFont(TitleFont(19, true));
  Label1->adjustSize();
  Label3 = PlacedLabel(this, "Label3", QStringLiteral("versi 1.0"), QPoint(336, 24));
  Label8 = PlacedLabel(this, "Label8", QStringLiteral("Oleh:"), QPoint(152, 72));
  // Who made it, without naming a person; what it is, its year and its licence.
  Label4 = PlacedLabel(this, "Label4", QStringLiteral("Tim Kompresi Vorkel"), QPoint(184, 88));
  Label5 = PlacedLabel(this, "Label5", QStringLiteral("Pemampatan Huffman statis"), QPoint(184, 104));
  Label6 = PlacedLabel(this, "Label6", QStringLiteral("Tahun 2026"), QPoint(328, 88));
  Label7 = PlacedLabel(this, "Label7", QStringLiteral("Lisensi MIT"), QPoint(328, 104));

  tutupOK = new QPushButton(QStringLiteral("OK"), this);
  tutupOK->setObjectName(QStringLiteral("tutupOK"));
  // With autoDefault, Enter presses the button while it has the focus, which it is given below.
  tutupOK->setAutoDefault(true);
  // The rectangle is laid out against the designed 395x177 client area, leaving 7 px to the right
  // edge (395−313−75) and 4 px below (177−148−25); those two edges are the ones named for the
  // anchor.
  EdgeAnchor::Anchor(tutupOK, QRect(313, 148, 75, 25), kClientSize, Qt::RightEdge | Qt::BottomEdge);
  connect(tutupOK, &QPushButton::clicked, this, &TTentang::tutupOKClick);
  // The focus is set before the window is first shown, so OK already holds it when the window
  // appears.
  tutupOK->setFocus();
  new MainWindowBlocker(this, mainWindow);
}

// The main window is given back as the window closes.
void TTentang::tutupOKClick() { close(); }

}  // namespace vkz::ui
