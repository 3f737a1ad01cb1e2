/*
 * Keeps what the bar looked like when it was last painted, and passes a slider change on to the
 * base class, which repaints, only when the look worked out now differs. The look comes from the
 * style option and from the style's rectangles for the bar's parts, so a range that shrinks while
 * every part keeps its place passes nothing on.
 */
#include "ui/widgets/steady_scroll_bar.h"

#include <QStyleOptionSlider>

namespace vkz::ui {

SteadyScrollBar::Look SteadyScrollBar::CurrentLook() const {
  QStyleOptionSlider option;
  initStyleOption(&option);
  option.subControls = QStyle::SC_All;
  Look look;
  look.state = option.state;
  look.parts[0] = option.rect;
  const QStyle::SubControl parts[] = {QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine,
                                      QStyle::SC_ScrollBarAddPage, QStyle::SC_ScrollBarSubPage,
                                      QStyle::SC_ScrollBarFirst,   QStyle::SC_ScrollBarLast,
                                      QStyle::SC_ScrollBarSlider,  QStyle::SC_ScrollBarGroove};
  for (size_t i = 0; i < std::size(parts); ++i)
    look.parts[i + 1] = style()->subControlRect(QStyle::CC_ScrollBar, &option, parts[i], this);
  look.atMinimum = option.sliderValue == option.minimum;
  look.atMaximum = option.sliderValue == option.maximum;
  look.emptyRange = option.minimum == option.maximum;
  return look;
}

// Presses and hovers repaint the bar by themselves.
void SteadyScrollBar::sliderChange(SliderChange change) {
  // Until the first paint there is no look to compare with, so every change goes through.
  if (paintedOnce_ && CurrentLook() == painted_) return;
  QScrollBar::sliderChange(change);
}

void SteadyScrollBar::paintEvent(QPaintEvent* event) {
  painted_ = CurrentLook();
  paintedOnce_ = true;
  QScrollBar::paintEvent(event);
}

}  // namespace vkz::ui
