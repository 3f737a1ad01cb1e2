/*
 * The style draws only the panel. The caption and the icon are then drawn by hand, 4 px apart, the
 * pair centred across the width and each centred down the height.
 */
#include "ui/widgets/image_right_button.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace vkz::ui {
namespace {

constexpr int kSpacing = 4;

}  // namespace

ImageRightButton::ImageRightButton(QWidget* parent) : QToolButton(parent) {}

void ImageRightButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionToolButton option;
  initStyleOption(&option);
  // The style draws the panel (raised while the pointer is over it); the
  // caption and the image are placed here.
  option.text.clear();
  option.icon = QIcon();
  painter.drawComplexControl(QStyle::CC_ToolButton, option);

  const QSize image = iconSize();
  const int textWidth = fontMetrics().horizontalAdvance(text());
  // Width 100, caption 40, image 16: x = (100 - 40 - 4 - 16) / 2 = 20, and the image starts at 64.
  QPoint at((width() - textWidth - kSpacing - image.width()) / 2, 0);
  // Pressed or checked, both move by the style's button shift.
  if (isDown() || isChecked()) {
    at += QPoint(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                 style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
  }
  const QRect textRect(at.x(), at.y(), textWidth, height());
  style()->drawItemText(&painter, textRect, Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(), text(),
                        QPalette::ButtonText);
  const QPixmap pixmap = icon().pixmap(image, devicePixelRatio(), isEnabled() ? QIcon::Normal : QIcon::Disabled);
  painter.drawPixmap(at.x() + textWidth + kSpacing, at.y() + (height() - image.height()) / 2, pixmap);
}

}  // namespace vkz::ui
