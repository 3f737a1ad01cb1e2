#pragma once
// A scroll bar that repaints when what it shows changes, not whenever its
// range does. A run takes thousands of rows off a long list, one by one, and
// repaints after each: the range shrinks by one each time, while the slider,
// at its shortest at the top, stays where it is, pixel for pixel.
#include <QScrollBar>
#include <QStyle>
#include <array>

namespace vkz::ui {

class SteadyScrollBar : public QScrollBar {
  Q_OBJECT

 public:
  using QScrollBar::QScrollBar;

 protected:
  void sliderChange(SliderChange change) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // What the style draws the bar from: its rectangle and state, the places
  // of its parts, and whether the value stands at an end of the range.
  struct Look {
    QStyle::State state;
    std::array<QRect, 9> parts;
    bool atMinimum = false;
    bool atMaximum = false;
    bool emptyRange = false;
    bool operator==(const Look&) const = default;
  };
  Look CurrentLook() const;

  Look painted_;
  bool paintedOnce_ = false;
};

}  // namespace vkz::ui
