#include "cli/terminal_display.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace vkz::cli {
namespace {

constexpr int kBarWidth = 20;

int TerminalWidth(std::FILE* terminal) {
  winsize size{};
  if (::ioctl(fileno(terminal), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

void TerminalDisplay::SetMinimum(int32_t value) {
  bar_.SetMinimum(value);
  if (!paused_ && Percent() != shownPercent_) Draw();
}

void TerminalDisplay::SetMaximum(int32_t value) {
  bar_.SetMaximum(value);
  if (!paused_ && Percent() != shownPercent_) Draw();
}

void TerminalDisplay::SetPosition(int32_t value) {
  bar_.SetPosition(value);
  if (!paused_ && Percent() != shownPercent_) Draw();
}

void TerminalDisplay::Repaint() {
  paused_ = false;
  shownState_ = state_;
  shownStep_ = step_;
  Draw();
}

void TerminalDisplay::ShowMessage(const std::string& text) {
  ClearLine();
  paused_ = true;
  message_ = text;
}

void TerminalDisplay::ClearLine() {
  if (!live_ || !drawn_) return;
  std::fputs("\r\033[K\033[F\033[K", terminal_);
  std::fflush(terminal_);
  drawn_ = false;
}

int TerminalDisplay::Percent() const {
  const int64_t range = int64_t{bar_.Maximum()} - bar_.Minimum();
  if (range <= 0) return 0;
  return static_cast<int>((int64_t{bar_.Position()} - bar_.Minimum()) * 100 / range);
}

// Two lines: the state text, then the bar with the step text. Each is cut to
// the terminal's width, since a line that wraps cannot be redrawn in place.
void TerminalDisplay::Draw() {
  shownPercent_ = Percent();
  if (!live_) return;
  const size_t width = static_cast<size_t>(TerminalWidth(terminal_)) - 1;
  std::string state = Trimmed(shownState_);
  if (state.size() > width) state.resize(width);
  const int filled = shownPercent_ * kBarWidth / 100;
  // Built by appending: gcc 12 warns falsely about "[" + std::string(...).
  std::string progress(1, '[');
  progress.append(filled, '#').append(kBarWidth - filled, ' ').append("] ");
  progress += std::to_string(shownPercent_) + "% " + Trimmed(shownStep_);
  if (progress.size() > width) progress.resize(width);
  const std::string moveBack = drawn_ ? "\r\033[F" : "";
  std::fputs((moveBack + "\033[K" + state + "\n\033[K" + progress).c_str(), terminal_);
  std::fflush(terminal_);
  drawn_ = true;
}

}  // namespace vkz::cli
