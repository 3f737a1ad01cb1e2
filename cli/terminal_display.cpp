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
  if (Percent() != shownPercent_) Draw();
}

void TerminalDisplay::SetMaximum(int32_t value) {
  bar_.SetMaximum(value);
  if (Percent() != shownPercent_) Draw();
}

void TerminalDisplay::SetPosition(int32_t value) {
  bar_.SetPosition(value);
  if (Percent() != shownPercent_) Draw();
}

void TerminalDisplay::Repaint() {
  shownState_ = state_;
  shownStep_ = step_;
  Draw();
}

void TerminalDisplay::ShowMessage(const std::string& text) {
  ClearLine();
  message_ = text;
}

void TerminalDisplay::ClearLine() {
  if (!live_ || !drawn_) return;
  std::fputs("\r\033[K", terminal_);
  std::fflush(terminal_);
  drawn_ = false;
}

int TerminalDisplay::Percent() const {
  const int64_t range = int64_t{bar_.Maximum()} - bar_.Minimum();
  if (range <= 0) return 0;
  return static_cast<int>((int64_t{bar_.Position()} - bar_.Minimum()) * 100 / range);
}

void TerminalDisplay::Draw() {
  shownPercent_ = Percent();
  if (!live_) return;
  const int filled = shownPercent_ * kBarWidth / 100;
  const std::string bar = "[" + std::string(filled, '#') + std::string(kBarWidth - filled, ' ') + "] " +
                          std::to_string(shownPercent_) + "% ";
  std::string line = bar + Trimmed(shownState_);
  const std::string step = Trimmed(shownStep_);
  if (!step.empty()) line += " | " + step;
  // A line that wraps could not be redrawn in place.
  const size_t width = static_cast<size_t>(TerminalWidth(terminal_)) - 1;
  if (line.size() > width) line.resize(width);
  std::fputs(("\r\033[K" + line).c_str(), terminal_);
  std::fflush(terminal_);
  drawn_ = true;
}

}  // namespace vkz::cli
