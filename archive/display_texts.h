#pragma once
// The texts a run shows on the progress display: the state and step texts
// it sets as it goes, the two time texts (the runs write them differently)
// and the two final messages.
#include <cstdint>
#include <string>

namespace vkz {

inline constexpr const char* kIdleStateText = "Siap digunakan";
// The step text of a window that has run nothing yet, and the blank texts
// each run leaves behind; the three widths differ.
inline constexpr const char* kStartStepText = "                     ";  // 21 blanks
inline constexpr const char* kCompressionEndStepText = "         ";     // 9 blanks
inline constexpr const char* kExtractionEndStepText = "             ";  // 13 blanks

inline constexpr const char* kInitialisingStepText = "Inisialisasi...";
inline constexpr const char* kBuildingTreeStepText = "Membentuk pohon huffman...";

std::string CompressingStateText(const std::string& archiveName);
inline constexpr const char* kCountingFilesStepText = "Mencatat jumlah file...";
std::string CountedFileStepText(const std::string& fileName);
inline constexpr const char* kWritingHeaderStepText = "Menuliskan header...";
inline constexpr const char* kDerivingCodeStepText = "Menurunkan kode...";
std::string CodingFileStepText(const std::string& fileName);
inline constexpr const char* kCompressionDoneStepText = "Pemampatan selesai";

inline constexpr const char* kExtractingStateText = "Sedang menirmampatkan...";
std::string ExtractingArchiveStateText(const std::string& archiveName);
inline constexpr const char* kReadingHeaderStepText = "Baca header...";
std::string WritingFileStepText(const std::string& storedName);
inline constexpr const char* kExtractionDoneStepText = "Penirmampatan selesai";

// Rounds to 8 significant digits first, then writes exactly `decimals`
// decimals with `separator`, no digit grouping. At 10^8 and above the value is
// written as a mantissa and an exponent ("1.2345678E+08").
std::string FormatFixed(long double value, int decimals, const std::string& separator);

// Whole milliseconds of a run, from two readings of the time of day (fractions
// of a day). A run that passes midnight is counted through it.
int64_t ElapsedMilliseconds(double startTime, double now);

// "00:01:05.7": hours, minutes and seconds padded to two digits, the
// milliseconds without padding.
std::string CompressionTimeText(int64_t milliseconds);
// "00 : 00 : 03.45": the same parts, spaced.
std::string ExtractionTimeText(int64_t milliseconds);

struct CompressionFigures {
  std::string timeText;
  double ratio = 0;
  int32_t totalInput = 0;
  int32_t outputSize = 0;
  double averageBits = 0;
  long double entropy = 0;
};

// Lines separated by CR LF, no line break at the end.
std::string StatisticsMessage(const CompressionFigures& figures, const std::string& decimalSeparator);
std::string ExtractionMessage(const std::string& timeText);

}  // namespace vkz
