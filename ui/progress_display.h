#pragma once
// The main window's progress display as the runs drive it: state text, step
// text and bar, the synchronous repaint, the window's enabled state and the
// final message.
#include <QPointer>

#include "archive/run_interfaces.h"

class QLabel;
class QProgressBar;
class QWidget;

namespace vkz::ui {

class WindowProgressDisplay : public ProgressDisplay {
 public:
  WindowProgressDisplay(QWidget* window, QLabel* stateText, QLabel* stepText, QProgressBar* bar);

  // The bar keeps the range and the clamped position itself: a toolkit bar
  // ignores a position outside its range instead of clamping it.
  int32_t Minimum() const override { return minimum_; }
  int32_t Maximum() const override { return maximum_; }
  int32_t Position() const override { return position_; }
  void SetMinimum(int32_t value) override;
  void SetMaximum(int32_t value) override;
  void SetPosition(int32_t value) override;

  void SetStateText(const std::string& text) override;
  void SetStepText(const std::string& text) override;
  void Repaint() override;
  void EnableMainWindow() override;
  void ShowMessage(const std::string& text) override;

 private:
  void ShowOnBar();

  QPointer<QWidget> window_;
  QPointer<QLabel> stateText_;
  QPointer<QLabel> stepText_;
  QPointer<QProgressBar> bar_;
  int32_t minimum_ = 0;
  int32_t maximum_ = 100;
  int32_t position_ = 0;
};

}  // namespace vkz::ui
