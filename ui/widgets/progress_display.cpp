#include "ui/widgets/progress_display.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "ui/support/message_boxes.h"

namespace vkz::ui {
namespace {

// One frame of the screen the window is on; a screen that tells no rate is
// taken to show 60 frames a second.
std::chrono::nanoseconds FrameOf(const QWidget& window) {
  const QScreen* screen = window.screen();
  const qreal rate = screen != nullptr && screen->refreshRate() > 0 ? screen->refreshRate() : 60;
  return std::chrono::nanoseconds(std::llround(1e9 / rate));
}

// The run holds the event loop, so the paints the changes asked for are done
// here, now: the texts, the bar, the list and its total, each where it
// changed. Painting the whole window instead shows the same at many times the
// cost. The request is sent, not taken from the queue: every posted event
// delivered by receiver leaves an empty slot in the queue until the event
// loop comes back, and each delivery walks them all, so a run over many files
// would slow down file by file. The request still queued finds nothing left
// to paint when the loop comes back.
void PaintNow(QWidget& window) {
  QEvent request(QEvent::UpdateRequest);
  QCoreApplication::sendEvent(&window, &request);
}

}  // namespace

WindowProgressDisplay::WindowProgressDisplay(QWidget* window, QLabel* stateText, QLabel* stepText, QProgressBar* bar)
    : ClampedProgressDisplay(ClampingBar(bar->minimum(), bar->maximum(), bar->value())),
      window_(window),
      stateText_(stateText),
      stepText_(stepText),
      bar_(bar) {}

// A toolkit bar whose position moves far enough to show repaints at once,
// and with it everything else changed in the window: the bar waits for the
// run's next paint instead, as the texts do.
void WindowProgressDisplay::BarChanged(BarSetting, int32_t) {
  // Within a run the toolkit bar is set when painted, as the labels are
  // fitted: setting it works out its text each time, once a file.
  if (gate_.Running())
    barUnset_ = true;
  else
    SetBar();
}

void WindowProgressDisplay::SetBar() {
  barUnset_ = false;
  bar_->setUpdatesEnabled(false);
  // A range upside down is shown empty, at its minimum, where the position is.
  bar_->setRange(Minimum(), std::max(Minimum(), Maximum()));
  bar_->setValue(Position());
  bar_->setUpdatesEnabled(true);
}

void WindowProgressDisplay::SetStateText(const std::string& text) { SetLabelText(stateText_, text); }

void WindowProgressDisplay::SetStepText(const std::string& text) { SetLabelText(stepText_, text); }

// A label is as wide as its text. Within a run its text is set, and it is
// fitted to it, only when it is painted: a label given a text works out its
// size and asks its window to lay out again, and laying out and shaping the
// text at every step, twice a file, would cost a compression of small files
// more than the rest of its steps together, for pictures nobody sees.
void WindowProgressDisplay::SetLabelText(QLabel* label, const std::string& text) {
  if (!gate_.Running()) {
    label->setText(QString::fromStdString(text));
    label->adjustSize();
    return;
  }
  (label == stateText_ ? heldStateText_ : heldStepText_) = text;
  labelsUnfitted_ = true;
}

void WindowProgressDisplay::FitLabels() {
  if (!labelsUnfitted_) return;
  for (auto [label, held] :
       {std::pair{stateText_.data(), &heldStateText_}, std::pair{stepText_.data(), &heldStepText_}}) {
    if (!held->has_value()) continue;
    label->setText(QString::fromStdString(**held));
    held->reset();
  }
  stateText_->adjustSize();
  stepText_->adjustSize();
  labelsUnfitted_ = false;
}

// Once a frame at most: what changed in between is painted with the next
// paint that goes through, or at the run's end.
void WindowProgressDisplay::Repaint() {
  QWidget& window = *window_->window();
  if (!gate_.Admit(FrameOf(window))) return;
  if (barUnset_) SetBar();
  FitLabels();
  PaintNow(window);
}

void WindowProgressDisplay::EndRun() {
  if (barUnset_) SetBar();
  FitLabels();
  if (gate_.EndRun()) PaintNow(*window_->window());
}

void WindowProgressDisplay::EnableMainWindow() {
  EndRun();
  window_->setEnabled(true);
}

void WindowProgressDisplay::ShowMessage(const std::string& text) {
  EndRun();
  ShowMessageBox(QMessageBox::NoIcon, QCoreApplication::applicationName(), QString::fromStdString(text),
                 QMessageBox::Ok);
}

}  // namespace vkz::ui
