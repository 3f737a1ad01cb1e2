#pragma once
// The main window's progress display as the runs drive it: state text, step
// text and bar, the synchronous repaint, the window's enabled state and the
// final message.
#include <QPointer>
#include <optional>
#include <string>

#include "archive/clamped_progress_display.h"
#include "ui/widgets/frame_gate.h"

class QLabel;
class QProgressBar;
class QWidget;

namespace vkz::ui {

class WindowProgressDisplay : public ClampedProgressDisplay {
 public:
  WindowProgressDisplay(QWidget* window, QLabel* stateText, QLabel* stepText, QProgressBar* bar);

  void SetStateText(const std::string& text) override;
  void SetStepText(const std::string& text) override;
  void Repaint() override;
  void EnableMainWindow() override;
  void ShowMessage(const std::string& text) override;

  // The run ends, or stops on an error: what it changed since its last
  // paint is painted now, before a box covers the window or the event loop
  // comes back.
  void EndRun();
  void SetClock(FrameGate::Clock clock) { gate_.SetClock(std::move(clock)); }

 private:
  // The display keeps the range and the clamped position itself: a toolkit
  // bar ignores a position outside its range instead of clamping it.
  void BarChanged(BarSetting, int32_t) override;
  void SetBar();
  void SetLabelText(QLabel* label, const std::string& text);
  void FitLabels();

  QPointer<QWidget> window_;
  QPointer<QLabel> stateText_;
  QPointer<QLabel> stepText_;
  QPointer<QProgressBar> bar_;
  FrameGate gate_;
  bool labelsUnfitted_ = false;               // a text set since the labels were last fitted
  std::optional<std::string> heldStateText_;  // the texts to set when the run next paints
  std::optional<std::string> heldStepText_;
  bool barUnset_ = false;  // the bar's range or position changed since it was last set
};

}  // namespace vkz::ui
