/*
 * Builds a node's icon from the folder's closed and open 16-pixel images, stamping the shared mark
 * into their bottom-left corner when shared; a missing open image falls back to the closed one.
 */
#include "ui/browser/node_icon.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace vkz::browser {
namespace {

// The one overlay every shared item wears.
const QPixmap& SharedOverlay() {
  // Built once on first use: the theme's emblem, or the style's network drive icon when the theme
  // has none, at half the small size (8 pixels).
  static const QPixmap overlay = [] {
    QIcon mark = QIcon::fromTheme(QStringLiteral("emblem-shared"));
    if (mark.isNull()) mark = QApplication::style()->standardIcon(QStyle::SP_DriveNetIcon);
    return mark.pixmap(kSmallIconSize / 2, kSmallIconSize / 2);
  }();
  return overlay;
}

QPixmap Marked(QPixmap base) {
  QPainter painter(&base);
  const QSize size = base.deviceIndependentSize().toSize();
  painter.drawPixmap(0, size.height() - kSmallIconSize / 2, SharedOverlay());
  return base;
}

}  // namespace

QIcon NodeIcon(const TShellFolder& folder, bool shared) {
  QPixmap closed = folder.icon(false).pixmap(kSmallIconSize, kSmallIconSize);
  QPixmap open = folder.icon(true).pixmap(kSmallIconSize, kSmallIconSize);
  if (shared && !closed.isNull()) closed = Marked(closed);
  if (shared && !open.isNull()) open = Marked(open);
  QIcon icon;
  icon.addPixmap(closed, QIcon::Normal);
  icon.addPixmap(open.isNull() ? closed : open, QIcon::Selected);
  return icon;
}

}  // namespace vkz::browser
