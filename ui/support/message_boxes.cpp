#include "ui/support/message_boxes.h"

#include "ui/support/frame_centring.h"
#include "ui/support/modal_dialogs.h"

namespace vkz::ui {

QMessageBox::StandardButton ShowMessageBox(QMessageBox::Icon icon, const QString& title, const QString& text,
                                           QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton) {
  // Without a parent the toolkit centres the box on the screen, not on a
  // window, and makes it modal for the whole application.
  // The program's texts break lines with CR LF; a lone carriage return would
  // show as a stray glyph.
  QString shown = text;
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QMessageBox box(icon, title, shown, buttons);
  box.setTextFormat(Qt::PlainText);
  new FrameCentring(&box, ScreenCentre, FrameCentring::When::OnEveryShow);
  if (defaultButton != QMessageBox::NoButton) box.setDefaultButton(defaultButton);
  return static_cast<QMessageBox::StandardButton>(RunModal(box));
}

}  // namespace vkz::ui
