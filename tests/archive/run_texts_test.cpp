// The number, time and size texts of the runs and of the list's total.
#include "archive/display_texts.h"

#include <gtest/gtest.h>

#include "archive/total_size.h"
#include "archive/vector_processing_list.h"
#include "core/errors.h"

namespace vkz::test {
namespace {

// As the cases show, rounding to 8 significant digits comes first: 128900/3 = 42966.666... gives
// 42966.667, then 42966.67. For 12345678.4 the fraction is lost at 8 digits, leaving 12345678.00.
// Nine or more integer digits switch to the E form, and the separator replaces the point in both
// forms.
TEST(FormatFixed, RoundsToEightSignificantDigitsThenToTheDecimals) {
  const struct {
    long double value;
    int decimals;
    const char* separator;
    const char* text;
    // clang-format off
  } cases[] = {
      {128900.0L / 3, 2, ".", "42966.67"},
      {0.9182958340544896L, 4, ".", "0.9183"},
      {1, 4, ".", "1.0000"},
      {0, 2, ".", "0.00"},
      {0, 4, ",", "0,0000"},
      {60.8671L, 2, ",", "60,87"},
      {0.00012345L, 4, ".", "0.0001"},
      // 99.995 is a little below in binary; its 8 digits 99.995000 round up.
      {99.995L, 2, ".", "100.00"},
      {9.99995L, 4, ".", "10.0000"},
      {12345678.4L, 2, ".", "12345678.00"},
      {99999999.4L, 2, ".", "99999999.00"},
      {123456789.0L, 2, ".", "1.2345679E+08"},
      {1e9L, 2, ".", "1E+09"},
      {123456789.0L, 2, ",", "1,2345679E+08"},
  };
  // clang-format on
  for (const auto& c : cases)
    EXPECT_EQ(FormatFixed(c.value, c.decimals, c.separator), c.text) << static_cast<double>(c.value);
}

// Milliseconds are written as their plain number without zero padding: 65007 ms is 1 min 5 s 7 ms
// and gives 05.7, while 3005 ms gives 03.5. Extraction puts spaces around its colons.
TEST(TimeTexts, CompressionAndExtractionWriteTheirOwnForms) {
  EXPECT_EQ(CompressionTimeText(65007), "00:01:05.7");
  EXPECT_EQ(CompressionTimeText(2345), "00:00:02.345");
  EXPECT_EQ(CompressionTimeText(3600000 * 13 + 60000 * 2 + 1000 * 9 + 10), "13:02:09.10");
  EXPECT_EQ(ExtractionTimeText(3045), "00 : 00 : 03.45");
  EXPECT_EQ(ExtractionTimeText(3005), "00 : 00 : 03.5");
  EXPECT_EQ(ExtractionTimeText(0), "00 : 00 : 00.0");
}

// With times as fractions of a day, 3045.4 ms rounds to 3045 and 3045.6 to 3046. An end earlier
// than the start counts across midnight: 1000 ms before it to 500 ms after gives 1500.
TEST(TimeTexts, ElapsedTimeIsRoundedToTheMillisecondAndRunsThroughMidnight) {
  const double ms = 1.0 / 86400000.0;
  EXPECT_EQ(ElapsedMilliseconds(0.25, 0.25 + 3045.4 * ms), 3045);
  EXPECT_EQ(ElapsedMilliseconds(0.25, 0.25 + 3045.6 * ms), 3046);
  EXPECT_EQ(ElapsedMilliseconds(1.0 - 1000 * ms, 500 * ms), 1500);
}

// The separator is applied to the ratio, the average and the entropy; 0.91829... with four
// decimals gives 0,9183, and the sizes are plain integers.
TEST(Messages, StatisticsLinesAreSeparatedByCrLf) {
  CompressionFigures figures;
  figures.timeText = "00:00:01.5";
  figures.ratio = 128900.0 / 3;
  figures.totalInput = 3;
  figures.outputSize = 1289;
  figures.averageBits = 1;
  figures.entropy = 0.9182958340544896L;
  EXPECT_EQ(StatisticsMessage(figures, ","),
            "Pemampatan Berhasil!!!\r\n\r\nStatistik pemampatan:\r\n\r\nWaktu:  00:00:01.5\r\n"
            "Nisbah:  42966,67 %\r\nUkuran file input:  3 bytes\r\nUkuran file output:  1289 bytes\r\n"
            "Rata-rata panjang bit/simbol:  1,0000 bit/simbol\r\nEntropi ideal:  0,9183");
  EXPECT_EQ(ExtractionMessage("00 : 00 : 03.45"),
            "Penirmampatan Berhasil!!!\r\n\r\nStatistik penirmampatan:\r\n\r\nWaktu: 00 : 00 : 03.45");
}

// Only the digits of each text are kept and the unit is ignored, so "1.234 KB" counts as 1234 and
// "1,5 MB" as 15; 1234 + 56 = 1290.
TEST(TotalSize, DigitsOfEachSizeTextAreJoinedThenSummed) {
  EXPECT_EQ(TotalKilobytes({}), 0);
  EXPECT_EQ(TotalKilobytes({"1.234 KB", "56 KB"}), 1290);
  EXPECT_EQ(TotalKilobytes({"1,5 MB", "0 KB"}), 15);
  EXPECT_EQ(TotalKilobytes({"2147483647 KB"}), INT32_MAX);
  EXPECT_EQ(KilobyteText(1290), "1290 KB");
  EXPECT_EQ(KilobytesOfTotalText("37 KB"), 37);
}

TEST(TotalSize, BadSizeTextsRaiseTheConversionOrOverflowError) {
  const struct {
    std::vector<std::string> sizeTexts;
    std::string error;
    // clang-format off
  } cases[] = {
      {{"KB"}, "'' is not a valid integer value"},
      {{"1 KB", "folder"}, "'' is not a valid integer value"},
      {{"2.147.483.648 KB"}, "'2147483648' is not a valid integer value"},
      {{"2147483647 KB", "1 KB"}, "Integer overflow"},
      {{std::string(300, '1')}, "'" + std::string(255, '1') + "' is not a valid integer value"},
  };
  // clang-format on
  for (const auto& c : cases) {
    try {
      TotalKilobytes(c.sizeTexts);
      // Reached only when no error is raised.
      ADD_FAILURE() << c.error;
    } catch (const VkzError& error) {
      EXPECT_EQ(error.what(), c.error);
    }
  }
}

TEST(TotalSize, ListKeepsItsTextWhenTheTotalFailsAndRaisesTheFirstError) {
  // The first call meets a + b overflowing before the bad c; after a and b are removed, c is the
  // first error.
  VectorProcessingList list({{"a", "2147483647 KB", "a"}, {"b", "1 KB", "b"}, {"c", "KB", "c"}, {"d", "5 KB", "d"}});
  const char* const errors[] = {"Integer overflow", "'' is not a valid integer value",
                                "'' is not a valid integer value"};
  for (const char* error : errors) {
    try {
      list.UpdateTotalSize();
      ADD_FAILURE() << error;
    } catch (const VkzError& raised) {
      EXPECT_EQ(raised.what(), std::string(error));
    }
    // A failing total leaves the text at 0 KB, the value it starts with.
    EXPECT_EQ(list.TotalSizeText(), "0 KB");
    list.RemoveFirst();
  }
  list.UpdateTotalSize();
  EXPECT_EQ(list.TotalSizeText(), "5 KB");
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Entry(0).name, "d");
  list.RemoveFirst();
  list.UpdateTotalSize();
  EXPECT_EQ(list.TotalSizeText(), "0 KB");
}

TEST(TotalSize, ListTotalFollowsTheEntriesLeft) {
  VectorProcessingList list({{"a", "1.234 KB", "a"}, {"b", "10 KB", "b"}, {"c", "7 KB", "c"}});
  // 1234 + 10 + 7 = 1251, then 17 and 7, and an empty list gives 0 KB.
  for (const char* total : {"1251 KB", "17 KB", "7 KB", "0 KB"}) {
    list.UpdateTotalSize();
    EXPECT_EQ(list.TotalSizeText(), total);
    list.RemoveFirst();
  }
}

TEST(TotalSize, StrToInt32TakesASignedDecimalInRange) {
  EXPECT_EQ(StrToInt32("-5"), -5);
  EXPECT_EQ(StrToInt32("+7"), 7);
  EXPECT_EQ(StrToInt32("-2147483648"), INT32_MIN);
  EXPECT_EQ(StrToInt32("007"), 7);
  // A sign and leading zeros are accepted; an empty text, a lone sign, spaces, other characters
  // and values outside int32 are refused.
  for (const char* bad : {"", "-", "12a", " 1", "-2147483649", "99999999999999999999"})
    EXPECT_THROW(StrToInt32(bad), VkzError) << bad;
}

TEST(TotalSize, FileSizeTextIsKilobytesRoundedUp) {
  // Rounded up: 1 byte is 1 KB, 1025 bytes are 2 KB, and 0 stays 0 KB.
  EXPECT_EQ(FileSizeText(0), "0 KB");
  EXPECT_EQ(FileSizeText(1), "1 KB");
  EXPECT_EQ(FileSizeText(1024), "1 KB");
  EXPECT_EQ(FileSizeText(1025), "2 KB");
}

}  // namespace
}  // namespace vkz::test
