/*
 * Parses and formats the kilobyte texts of the processing list. Sizes are read from their digits
 * alone, summed with an overflow check, and written back as "<n> KB".
 */
#include "archive/total_size.h"

#include "archive/error_texts.h"
#include "archive/format.h"
#include "core/errors.h"

namespace vkz {

int32_t StrToInt32(const std::string& text) {
  size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) i = 1;
  if (i == text.size()) throw VkzError(InvalidIntegerText(text));
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') throw VkzError(InvalidIntegerText(text));
    value = value * 10 + (text[i] - '0');
    // The bound is INT32_MAX + 1 so that "-2147483648" still parses; stopping here also keeps
    // value from overflowing on a long run of digits.
    if (value > int64_t{INT32_MAX} + 1) throw VkzError(InvalidIntegerText(text));
  }
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) throw VkzError(InvalidIntegerText(text));
  return static_cast<int32_t>(value);
}

int32_t TotalKilobytes(const std::vector<std::string>& sizeTexts) {
  int32_t total = 0;
  for (const std::string& sizeText : sizeTexts) {
    std::string digits;
    for (char c : sizeText)
      if (c >= '0' && c <= '9') digits += c;
    // Each text is parsed on its own before CheckedAdd32, so one oversized text fails even when
    // the sum would fit.
    total = CheckedAdd32(total, StrToInt32(ToShortString(digits)));
  }
  return total;
}

std::string KilobyteText(int32_t totalKb) { return std::to_string(totalKb) + " KB"; }

// Divided first: adding 1023 first would overflow for a size near the
// largest.
std::string FileSizeText(int64_t bytes) { return std::to_string(bytes / 1024 + (bytes % 1024 > 0 ? 1 : 0)) + " KB"; }

int32_t KilobytesOfTotalText(const std::string& totalText) {
  // With no space, find gives npos and substr keeps the whole text; "37 KB" gives 37.
  return StrToInt32(totalText.substr(0, totalText.find(' ')));
}

}  // namespace vkz
