#pragma once
// The total size of the processing list, as every program that shows the list
// computes it, and the size text of a listed file.
#include <cstdint>
#include <string>
#include <vector>

namespace vkz {

// A decimal integer, optionally signed, in the signed 32-bit range; anything
// else raises "'%s' is not a valid integer value".
int32_t StrToInt32(const std::string& text);

// The digits of every size text are joined, not added ("1.234 KB" is 1234),
// and the numbers summed as kilobytes with an overflow check. A text without a
// digit, or whose digits exceed the 32-bit range, is not a valid integer.
int32_t TotalKilobytes(const std::vector<std::string>& sizeTexts);

// "<total> KB", the form the compression run reads its work measure from.
std::string KilobyteText(int32_t totalKb);

// A file's length in KB, rounded up: "0 KB" for 0 bytes, "1 KB" for 1.
std::string FileSizeText(int64_t bytes);

// The number before the first space of a total-size text.
int32_t KilobytesOfTotalText(const std::string& totalText);

}  // namespace vkz
