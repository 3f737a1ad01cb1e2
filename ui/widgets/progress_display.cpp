#include "ui/widgets/progress_display.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <algorithm>

#include "ui/support/message_boxes.h"

namespace vkz::ui {
namespace {

void SetLabelText(QLabel* label, const std::string& text) {
  label->setText(QString::fromStdString(text));
  label->adjustSize();
}

}  // namespace

WindowProgressDisplay::WindowProgressDisplay(QWidget* window, QLabel* stateText, QLabel* stepText, QProgressBar* bar)
    : ClampedProgressDisplay(ClampingBar(bar->minimum(), bar->maximum(), bar->value())),
      window_(window),
      stateText_(stateText),
      stepText_(stepText),
      bar_(bar) {}

void WindowProgressDisplay::BarChanged(BarSetting, int32_t) {
  // A range upside down is shown empty, at its minimum, where the position is.
  bar_->setRange(Minimum(), std::max(Minimum(), Maximum()));
  bar_->setValue(Position());
}

void WindowProgressDisplay::SetStateText(const std::string& text) { SetLabelText(stateText_, text); }

void WindowProgressDisplay::SetStepText(const std::string& text) { SetLabelText(stepText_, text); }

// The run holds the event loop, so the paints the changes asked for are done
// here, now: the texts, the bar, the list and its total, each where it
// changed. Painting the whole window instead shows the same at many times the
// cost, once for every file of a run. The request is sent, not taken from the
// queue: every posted event delivered by receiver leaves an empty slot in the
// queue until the event loop comes back, and each delivery walks them all, so
// a run over many files would slow down file by file. The request still
// queued finds nothing left to paint when the loop comes back.
void WindowProgressDisplay::Repaint() {
  QEvent request(QEvent::UpdateRequest);
  QCoreApplication::sendEvent(window_->window(), &request);
}

void WindowProgressDisplay::EnableMainWindow() { window_->setEnabled(true); }

void WindowProgressDisplay::ShowMessage(const std::string& text) {
  ShowMessageBox(QMessageBox::NoIcon, QCoreApplication::applicationName(), QString::fromStdString(text),
                 QMessageBox::Ok);
}

}  // namespace vkz::ui
