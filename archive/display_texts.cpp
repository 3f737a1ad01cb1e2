/*
 * Builds the status and result texts shown to the user, and formats the numbers and times in them.
 * FormatFixed rounds through eight significant digits and switches to an exponent form for large
 * values, always with the caller's decimal separator. ElapsedMilliseconds turns two times given in
 * days into milliseconds, and Split feeds the two time layouts.
 */
#include "archive/display_texts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vkz {
namespace {

constexpr int kSignificantDigits = 8;
constexpr int64_t kMillisecondsPerDay = 86400000;

// Adds one unit in the last place of a string of decimal digits.
void IncrementDigits(std::string& digits) {
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  // Only when every digit was 9: "999" becomes "1000", one digit longer.
  digits.insert(digits.begin(), '1');
}

// The user's decimal separator in the mantissa too, as in the fixed form.
std::string ExponentForm(const std::string& digits, int exponent, const std::string& separator) {
  std::string mantissa = digits.substr(0, 1);
  std::string rest = digits.substr(1);
  while (!rest.empty() && rest.back() == '0') rest.pop_back();
  if (!rest.empty()) mantissa += separator + rest;
  char tail[16];
  // Exponent 9 with digits "12345678" gives "1" + separator + "2345678" + "E+09"; digits
  // "10000000" give "1E+09".
  std::snprintf(tail, sizeof tail, "E+%02d", exponent);
  return mantissa + tail;
}

std::string TwoDigits(int64_t value) {
  std::string text = std::to_string(value);
  // Pads to two digits only; 100 hours stays "100".
  return text.size() < 2 ? "0" + text : text;
}

struct TimeParts {
  int64_t hours, minutes, seconds, milliseconds;
};

// 3,723,123 ms gives 1 h, 2 min, 3 s and 123 ms.
TimeParts Split(int64_t ms) { return {ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000}; }

}  // namespace

std::string CompressingStateText(const std::string& archiveName) {
  return "Sedang memampatkan... Arsip hasil:  " + archiveName;
}

std::string CountedFileStepText(const std::string& fileName) { return "Membaca arsip:    " + fileName + " ..."; }

std::string CodingFileStepText(const std::string& fileName) {
  return "Menulis kode huffman untuk arsip:    " + fileName + " ...";
}

std::string ExtractingArchiveStateText(const std::string& archiveName) {
  return "Sedang menirmampatkan arsip VKZ:    " + archiveName;
}

std::string WritingFileStepText(const std::string& storedName) {
  return "Menulis hasil nirmampat, arsip:    " + storedName;
}

std::string FormatFixed(long double value, int decimals, const std::string& separator) {
  const std::string sign = value < 0 ? "-" : "";
  value = std::fabs(value);
  std::string zeros(static_cast<size_t>(decimals), '0');
  if (value == 0) return "0" + separator + zeros;
  // "d.ddddddde±x": the 8 significant digits and the power of ten of the
  // first, whatever the C locale's decimal point is.
  char text[64];
  // One byte is left free for the terminator written next.
  const std::to_chars_result end =
      std::to_chars(text, text + sizeof text - 1, value, std::chars_format::scientific, kSignificantDigits - 1);
  *end.ptr = '\0';
  // The first digit and the seven after the point, skipping '.': "1.2345678e+03" gives "12345678".
  std::string digits = std::string(1, text[0]) + std::string(text + 2, kSignificantDigits - 1);
  // The exponent begins after 'e', at index 10: "+03" gives 3, "-03" gives -3.
  const int exponent = std::atoi(text + kSignificantDigits + 2);
  // From exponent 8 on, the whole part would need more digits than the eight significant ones.
  if (exponent >= kSignificantDigits) return sign + ExponentForm(digits, exponent, separator);

  const int pointAt = exponent + 1;  // digits before the decimal point
  std::string whole = pointAt > 0 ? digits.substr(0, pointAt) : "0";
  // For 0.001234, pointAt is -2, so the fraction is "00" followed by the digits.
  std::string fraction = pointAt > 0 ? digits.substr(pointAt) : std::string(-pointAt, '0') + digits;
  fraction.resize(std::max(fraction.size(), zeros.size()), '0');
  std::string kept = whole + fraction.substr(0, decimals);
  // Rounds half up on the first dropped digit: 1234.5678 with 2 decimals keeps "123456", sees '7'
  // and gives "1234" + separator + "57"; 9.999 keeps "999" and carries to "1000", which gives "10"
  // + separator + "00".
  if (fraction.size() > static_cast<size_t>(decimals) && fraction[decimals] >= '5') IncrementDigits(kept);
  const size_t wholeDigits = kept.size() - decimals;
  return sign + kept.substr(0, wholeDigits) + separator + kept.substr(wholeDigits);
}

int64_t ElapsedMilliseconds(double startTime, double now) {
  // A difference of one day is 86,400,000 ms.
  int64_t ms = std::llround((now - startTime) * static_cast<double>(kMillisecondsPerDay));
  // A negative difference gets one day added: start 0.99 and now 0.01 give -84,672,000 ms, then
  // 1,728,000.
  if (ms < 0) ms += kMillisecondsPerDay;
  return ms;
}

std::string CompressionTimeText(int64_t milliseconds) {
  const TimeParts t = Split(milliseconds);
  return TwoDigits(t.hours) + ":" + TwoDigits(t.minutes) + ":" + TwoDigits(t.seconds) + "." +
         std::to_string(t.milliseconds);
}

std::string ExtractionTimeText(int64_t milliseconds) {
  const TimeParts t = Split(milliseconds);
  // The same parts as the compression form, with spaces around the colons.
  return TwoDigits(t.hours) + " : " + TwoDigits(t.minutes) + " : " + TwoDigits(t.seconds) + "." +
         std::to_string(t.milliseconds);
}

std::string StatisticsMessage(const CompressionFigures& f, const std::string& separator) {
  const std::string crlf = "\r\n";
  return "Pemampatan Berhasil!!!" + crlf + crlf + "Statistik pemampatan:" + crlf + crlf +  //
         "Waktu:  " + f.timeText + crlf +                                                  //
         "Nisbah:  " + FormatFixed(f.ratio, 2, separator) + " %" + crlf +                  //
         "Ukuran file input:  " + std::to_string(f.totalInput) + " bytes" + crlf +         //
         "Ukuran file output:  " + std::to_string(f.outputSize) + " bytes" + crlf +        //
         "Rata-rata panjang bit/simbol:  " + FormatFixed(f.averageBits, 4, separator) + " bit/simbol" + crlf +
         "Entropi ideal:  " + FormatFixed(f.entropy, 4, separator);
}

std::string ExtractionMessage(const std::string& timeText) {
  return "Penirmampatan Berhasil!!!\r\n\r\nStatistik penirmampatan:\r\n\r\nWaktu: " + timeText;
}

}  // namespace vkz
