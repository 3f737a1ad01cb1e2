/*
 * Draws two progress lines on a terminal with ANSI escapes. Begin, SetStep and AddBytes update the
 * state, step and byte count and then call Draw. Draw records the percentage even when not live;
 * when live, it cuts each line to the terminal's width and redraws over the previous pair.
 * ClearLine wipes that pair.
 */
#include "cli/terminal_display.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "cli/printed_text.h"

namespace vkz::cli {
namespace {

constexpr int kBarWidth = 20;
constexpr auto kRedrawEvery = std::chrono::milliseconds(250);
constexpr double kSecondsBeforeSpeed = 0.25;

int TerminalWidth(std::FILE* terminal) {
  winsize size{};
  if (::ioctl(fileno(terminal), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  // Falls back to 80 columns when the width cannot be read or is reported as zero.
  return 80;
}

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The first `width` bytes, less a character that would be cut in two.
void CutToWidth(std::string& text, size_t width) {
  if (text.size() <= width) return;
  text.resize(width);
  size_t lead = text.size();
  while (lead > 0 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80) --lead;
  if (lead == 0) return;
  const unsigned char first = static_cast<unsigned char>(text[lead - 1]);
  const size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
  // "ab€" (a, b, E2 82 AC) cut to 4 keeps a, b, E2 and 82. The lead E2 needs 3 bytes from index 2,
  // which runs past 4, so the text becomes "ab".
  if (lead - 1 + length > text.size()) text.resize(lead - 1);
}

std::string OneDecimal(double value, const std::string& separator) {
  // The value is rounded to tenths once, so 2.96 gives 30 tenths and prints "3.0".
  const long tenths = std::lround(value * 10);
  return std::to_string(tenths / 10) + separator + std::to_string(tenths % 10);
}

std::string Duration(double seconds) {
  const long whole = std::lround(seconds);
  // 3725 seconds give 1, 2 and 5, printed "1:02:05"; under an hour only minutes and seconds show,
  // as in "2:05".
  const long hours = whole / 3600, minutes = whole / 60 % 60, rest = whole % 60;
  // Built by append: gcc 12 at -O3 warns falsely (-Wrestrict) on a literal
  // added in front of a temporary string.
  auto twoDigits = [](long value) {
    std::string text = value < 10 ? "0" : "";
    return text += std::to_string(value);
  };
  return (hours > 0 ? std::to_string(hours) + ":" + twoDigits(minutes) : std::to_string(minutes)) + ":" +
         twoDigits(rest);
}

}  // namespace

std::string ProgressFigures(int64_t doneBytes, int64_t totalBytes, double seconds, const std::string& separator) {
  const double scale = totalBytes >= 1000000000 ? 1e9 : totalBytes >= 1000000 ? 1e6 : 1e3;
  const char* unit = scale == 1e9 ? " GB" : scale == 1e6 ? " MB" : " KB";
  std::string figures = OneDecimal(static_cast<double>(doneBytes) / scale, separator) + "/" +
                        OneDecimal(static_cast<double>(totalBytes) / scale, separator) + unit;
  // Before a quarter second the speed is not yet shown; with nothing done the time left would
  // divide by zero.
  if (seconds < kSecondsBeforeSpeed || doneBytes <= 0) return figures;
  const double perSecond = static_cast<double>(doneBytes) / seconds;
  figures += "  " + OneDecimal(perSecond / 1e6, separator) + " MB/s";
  figures += "  sisa " + Duration(static_cast<double>(std::max<int64_t>(totalBytes - doneBytes, 0)) / perSecond);
  return figures;
}

void TerminalDisplay::Begin(const std::string& state, int64_t totalBytes) {
  state_ = state;
  step_.clear();
  doneBytes_ = 0;
  totalBytes_ = totalBytes;
  start_ = Clock::now();
  Draw();
}

void TerminalDisplay::SetStep(const std::string& text) {
  step_ = text;
  Draw();
}

void TerminalDisplay::AddBytes(int64_t bytes) {
  doneBytes_ += bytes;
  // When not live, Draw only updates shownPercent_. The time check redraws a slowly moving bar at
  // least four times a second.
  if (Percent() != shownPercent_ || (live_ && Clock::now() - lastDraw_ >= kRedrawEvery)) Draw();
}

void TerminalDisplay::ClearLine() {
  if (!live_ || !drawn_) return;
  // Returns the cursor to the line start and erases the bar line, then moves to the start of the
  // line above and erases the state line.
  std::fputs("\r\033[K\033[F\033[K", terminal_);
  std::fflush(terminal_);
  drawn_ = false;
}

int TerminalDisplay::Percent() const {
  if (totalBytes_ <= 0) return 0;
  return static_cast<int>(std::min(doneBytes_, totalBytes_) * 100 / totalBytes_);
}

// Two lines: the state text, then the bar with the figures and the step
// text. Each is cut to the terminal's width, since a line that wraps cannot
// be redrawn in place. Control characters of stored names are escaped.
void TerminalDisplay::Draw() {
  shownPercent_ = Percent();
  if (!live_) return;
  lastDraw_ = Clock::now();
  // One column fewer than the terminal has, so a line never fills the last column.
  const size_t width = static_cast<size_t>(TerminalWidth(terminal_)) - 1;
  std::string state = PrintableText(Trimmed(state_));
  CutToWidth(state, width);
  // 37 percent of a 20-cell bar fills 7 cells.
  const int filled = shownPercent_ * kBarWidth / 100;
  // Built by appending: gcc 12 warns falsely about "[" + std::string(...).
  std::string progress(1, '[');
  progress.append(filled, '#').append(kBarWidth - filled, ' ').append("] ");
  progress += std::to_string(shownPercent_) + "%  ";
  if (totalBytes_ > 0) {
    const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
    progress += ProgressFigures(std::min(doneBytes_, totalBytes_), totalBytes_, seconds, separator_) + "  ";
  }
  progress += PrintableText(Trimmed(step_));
  CutToWidth(progress, width);
  // On a redraw, the cursor first goes back from the bar line to the start of the state line, and
  // both lines are erased before they are written.
  const std::string moveBack = drawn_ ? "\r\033[F" : "";
  std::fputs((moveBack + "\033[K" + state + "\n\033[K" + progress).c_str(), terminal_);
  std::fflush(terminal_);
  drawn_ = true;
}

}  // namespace vkz::cli
