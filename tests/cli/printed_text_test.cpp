// What vkz prints of names and progress: escapes that no stored name can
// forge or use to drive the terminal, and the figures of the progress line.
#include <gtest/gtest.h>

#include "cli/printed_text.h"
#include "cli/terminal_display.h"

namespace vkz::test {
namespace {

using namespace vkz::cli;

TEST(EscapedName, ControlsAndInvalidBytesBecomeOctalAndBackslashesDouble) {
  const struct {
    std::string name, listed, inMessage;
    // clang-format off
  } cases[] = {
      {"laporan akhir.txt", "laporan akhir.txt", "laporan akhir.txt"},
      {"a\nb", "a\\012b", "a\\012b"},
      {"\x1b[31mmerah\x1b[0m", "\\033[31mmerah\\033[0m", "\\033[31mmerah\\033[0m"},
      {"tab\there\x7f", "tab\\011here\\177", "tab\\011here\\177"},
      {"a\\012b", "a\\\\012b", "a\\012b"},  // a name that looks escaped stays distinguishable
      {"é ü 日本 🙂", "é ü 日本 🙂", "é ü 日本 🙂"},
      {"\xc2\x9b" "1m", "\\302\\2331m", "\\302\\2331m"},  // U+009B, the one-byte CSI
      {"\xff\xc3(\xe0\x80\x80\xed\xa0\x80", "\\377\\303(\\340\\200\\200\\355\\240\\200",
       "\\377\\303(\\340\\200\\200\\355\\240\\200"},  // no UTF-8: lone, cut, overlong, surrogate
      {"\xf4\x90\x80\x80", "\\364\\220\\200\\200", "\\364\\220\\200\\200"},  // past U+10FFFF
  };
  // clang-format on
  for (const auto& c : cases) {
    EXPECT_EQ(EscapedName(c.name), c.listed) << c.name;
    EXPECT_EQ(PrintableText(c.name), c.inMessage) << c.name;
  }
}

TEST(ProgressFigures, AmountInTheTotalsUnitThenSpeedAndTimeLeft) {
  EXPECT_EQ(ProgressFigures(300, 1289, 0.1, "."), "0.3/1.3 KB");
  EXPECT_EQ(ProgressFigures(12300000, 27000000, 0.1, ","), "12,3/27,0 MB");
  EXPECT_EQ(ProgressFigures(0, 27000000, 2, "."), "0.0/27.0 MB");
  EXPECT_EQ(ProgressFigures(50000000, 200000000, 0.5, "."), "50.0/200.0 MB  100.0 MB/s  sisa 0:02");
  EXPECT_EQ(ProgressFigures(1000000000, 9000000000, 100, "."), "1.0/9.0 GB  10.0 MB/s  sisa 13:20");
  EXPECT_EQ(ProgressFigures(1000000, 9000000000, 1, "."), "0.0/9.0 GB  1.0 MB/s  sisa 2:29:59");
}

}  // namespace
}  // namespace vkz::test
