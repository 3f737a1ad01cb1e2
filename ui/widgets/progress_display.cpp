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
// cost, once for every file of a run.
void WindowProgressDisplay::Repaint() { QCoreApplication::sendPostedEvents(window_->window(), QEvent::UpdateRequest); }

void WindowProgressDisplay::EnableMainWindow() { window_->setEnabled(true); }

void WindowProgressDisplay::ShowMessage(const std::string& text) {
  ShowMessageBox(QMessageBox::NoIcon, QCoreApplication::applicationName(), QString::fromStdString(text),
                 QMessageBox::Ok);
}

}  // namespace vkz::ui
