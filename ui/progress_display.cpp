/*
 * Shows the runs' progress on the main window's widgets. The range and position live in this
 * object; each change clamps the position and pushes all three onto the bar, so the bar never
 * holds a position outside its range.
 */
#include "ui/progress_display.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <algorithm>

#include "ui/message_boxes.h"

namespace vkz::ui {
namespace {

void SetLabelText(QLabel* label, const std::string& text) {
  label->setText(QString::fromStdString(text));
  // The label is resized to fit each new text.
  label->adjustSize();
}

}  // namespace

WindowProgressDisplay::WindowProgressDisplay(QWidget* window, QLabel* stateText, QLabel* stepText, QProgressBar* bar)
    : window_(window), stateText_(stateText), stepText_(stepText), bar_(bar) {
  minimum_ = bar->minimum();
  maximum_ = bar->maximum();
  // The starting state is the bar's own, with its value pulled into its range.
  position_ = std::clamp(bar->value(), minimum_, maximum_);
}

void WindowProgressDisplay::SetMinimum(int32_t value) {
  minimum_ = value;
  // The stored position is clamped again under the new bound: a position of 80 becomes 50 after
  // SetMaximum(50), and it stays 50 if the maximum is raised again.
  SetPosition(position_);
}

void WindowProgressDisplay::SetMaximum(int32_t value) {
  maximum_ = value;
  SetPosition(position_);
}

void WindowProgressDisplay::SetPosition(int32_t value) {
  // The maximum first, then the minimum: with a range upside down the
  // minimum wins, as it does in the bar.
  position_ = std::max(std::min(value, maximum_), minimum_);
  ShowOnBar();
}

void WindowProgressDisplay::ShowOnBar() {
  // A range set upside down reaches the bar collapsed onto the minimum: minimum 10 and maximum 5
  // show as 10 to 10, at position 10.
  bar_->setRange(minimum_, std::max(minimum_, maximum_));
  bar_->setValue(position_);
}

void WindowProgressDisplay::SetStateText(const std::string& text) { SetLabelText(stateText_, text); }

void WindowProgressDisplay::SetStepText(const std::string& text) { SetLabelText(stepText_, text); }

// repaint draws at once, which lets the runs show progress without waiting for the event loop.
void WindowProgressDisplay::Repaint() { window_->repaint(); }

void WindowProgressDisplay::EnableMainWindow() { window_->setEnabled(true); }

void WindowProgressDisplay::ShowMessage(const std::string& text) {
  ShowMessageBox(QMessageBox::NoIcon, QCoreApplication::applicationName(), QString::fromStdString(text),
                 QMessageBox::Ok);
}

}  // namespace vkz::ui
