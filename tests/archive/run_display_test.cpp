// What the runs show, in order: texts, repaints, the bar's range and every
// position it is set to, the list's removals, and the final messages.
#include <functional>

#include "archive/error_texts.h"
#include "run_fixture.h"

namespace vkz::test {
namespace {

// Adds only the small packing case that the compression, extraction and damage tests start from,
// so each reads the same 1549-byte archive.
class RunDisplay : public RunFixture {
 protected:
  // Packs a.txt "abb" and an empty e.txt into hasil.vkz.
  void CompressSmallCase() { Compress(Put({{"a.txt", "abb"}, {"e.txt", ""}}), scratch / "hasil"); }
};

// Positions go up 10 per step to 20. They rise 3 for a.txt's bytes and 0 for the empty e.txt, then
// 10 per step to 53, and 3 more to 56 as a.txt is coded again. The end jumps to the full 2098, and
// after the message the bar returns to 0.
TEST_F(RunDisplay, CompressionShowsEveryStepAndAmount) {
  // Compress clears the log after filling the list, so the expected events start at the run's
  // first step. Each packed file is then removed from the list, and the shown total drops with it.
  CompressSmallCase();
  // Range 1 KB x 2048 + 50; 10 per step, every byte counted, every byte read again.
  // clang-format off
  const std::vector<std::string> expected = {
      "step Inisialisasi...",
      "state Sedang memampatkan... Arsip hasil:  hasil.vkz",
      "min 0", "pos 0", "max 2098", "repaint",
      "pos 10", "step Mencatat jumlah file...", "repaint",
      "pos 20",
      "pos 23", "pos 23", "step Membaca arsip:    a.txt ...", "repaint",
      "pos 23", "step Membaca arsip:    e.txt ...", "repaint",
      "pos 33", "step Membentuk pohon huffman...", "repaint",
      "pos 43", "step Menurunkan kode...", "repaint",
      "pos 53", "step Menuliskan header...", "repaint",
      "step Menulis kode huffman untuk arsip:    a.txt ...", "repaint", "pos 56", "pos 56",
      "remove", "total 0 KB",
      "step Menulis kode huffman untuk arsip:    e.txt ...", "repaint", "pos 56",
      "remove", "total 0 KB",
      "step Pemampatan selesai", "repaint",
      "pos 2098",
      "step          ", "state Siap digunakan", "enable", "message",
      "min 0", "pos 0",
  };
  // clang-format on
  EXPECT_EQ(log, expected);
}

// The archive is 4 + 2 × 260 + 1024 + 1 = 1549 bytes. Each 260-byte entry moves the bar 256 then
// 4, and the count table brings it to 1544. Tree building adds 512 twice to 2568, and the one
// payload byte gives 2569.
TEST_F(RunDisplay, ExtractionShowsEveryStepAndAmount) {
  CompressSmallCase();
  // Extract builds a new list holding only the archive and clears the log again, so none of the
  // packing's events appear here.
  Extract({scratch / "hasil.vkz"}, scratch / "out");
  // Range: archive size 1549 + 1024. The 4 bytes of the last file index are
  // never counted; the end sets the bar full.
  // clang-format off
  const std::vector<std::string> expected = {
      "state Sedang menirmampatkan...", "step Inisialisasi...", "repaint",
      "state Sedang menirmampatkan arsip VKZ:    hasil.vkz", "repaint",
      "min 0", "pos 0", "max 2573", "step Baca header...", "repaint",
      "pos 256", "pos 260", "pos 516", "pos 520", "pos 1544",
      "step Membentuk pohon huffman...", "repaint",
      "pos 2056", "pos 2568",
      "step Menulis hasil nirmampat, arsip:    a.txt", "repaint",
      // The empty e.txt begins as a.txt ends, in the one block of the
      // payload; then the read that finds the end.
      "pos 2569",
      "step Menulis hasil nirmampat, arsip:    e.txt", "repaint",
      "pos 2569",
      "step Penirmampatan selesai", "repaint",
      "remove", "total 0 KB",
      "pos 2573",
      "state Siap digunakan", "step              ", "enable", "message",
      "min 0", "pos 0",
  };
  // clang-format on
  EXPECT_EQ(log, expected);
}

TEST_F(RunDisplay, ArchiveOfEmptyFilesIsUnpackedWithoutReadingThePayload) {
  Compress(Put({{"k1", ""}, {"k2", ""}}), scratch / "kosong.vkz");
  Extract({scratch / "kosong.vkz"}, scratch / "out");
  // Events 17 to 23 run from tree building to the last step. With no payload bytes, no position
  // appears between the two file steps, where the small case shows 2569.
  const std::vector<std::string> tail(log.begin() + 17, log.begin() + 24);
  // clang-format off
  const std::vector<std::string> expected = {
      "pos 2056", "pos 2568",
      "step Menulis hasil nirmampat, arsip:    k1", "repaint",
      "step Menulis hasil nirmampat, arsip:    k2", "repaint",
      "step Penirmampatan selesai",
  };
  // clang-format on
  EXPECT_EQ(tail, expected);
  EXPECT_EQ(OutNames(), (std::vector<std::string>{"k1", "k2"}));
}

// With the listed total at 0 KB the range is 0 × 2048 + 50 = 50, while 70000 bytes are counted
// twice, so the bar has to stop at 50.
TEST_F(RunDisplay, BarClampsWhenTheListedTotalUnderstatesTheInput) {
  const std::vector<std::string> paths = Put({{"big", std::string(70000, 'x')}});
  std::vector<ListEntry> entries = EntriesFor(paths);
  entries[0].sizeText = "0 KB";
  list = std::make_unique<RecordingList>(log, entries);
  list->UpdateTotalSize();
  // The run is built here rather than through Compress, which would rebuild the list from the
  // files' real sizes and drop the altered entry.
  RunState run(display, *list, files, clock);
  run.Encode(scratch / "c", ".");
  int32_t highest = 0;
  for (const std::string& event : log)
    if (event.rfind("pos ", 0) == 0) highest = std::max(highest, std::stoi(event.substr(4)));
  EXPECT_EQ(highest, 50);
  EXPECT_EQ(ReadFile(scratch / "c.vkz"), ExpectedArchive({{"big", std::string(70000, 'x')}}));
}

// For "abb" the output is 4 + 260 + 1024 + 1 = 1289 bytes, and 1289 / 3 gives 42966.67 %. Three
// symbols take 3 code bits, and counts 1 and 2 give an entropy of 0.9183. Eight a's take one bit
// each, so one byte is written: 1290 / 8 gives 16125 %. The separator sets the decimal mark.
TEST_F(RunDisplay, CompressionMessageReportsTheFigures) {
  const struct {
    const char* what;
    std::vector<StoredFile> files;
    std::string separator;
    std::vector<double> times;
    std::string message;
    // clang-format off
  } cases[] = {
      {"abb",
       {{"a.txt", "abb"}},
       ".",
       {ScriptedClock::At(10, 0, 0, 0), ScriptedClock::At(10, 1, 5, 7)},
       "Pemampatan Berhasil!!!\r\n\r\nStatistik pemampatan:\r\n\r\nWaktu:  00:01:05.7\r\nNisbah:  42966.67 %\r\n"
       "Ukuran file input:  3 bytes\r\nUkuran file output:  1289 bytes\r\n"
       "Rata-rata panjang bit/simbol:  1.0000 bit/simbol\r\nEntropi ideal:  0.9183"},
      {"only empty files",
       {{"k1", ""}, {"k2", ""}},
       ",",
       {ScriptedClock::At(23, 59, 59, 0), ScriptedClock::At(23, 59, 59, 0) + 2345 / 86400000.0},
       "Pemampatan Berhasil!!!\r\n\r\nStatistik pemampatan:\r\n\r\nWaktu:  00:00:02.345\r\nNisbah:  0,00 %\r\n"
       "Ukuran file input:  0 bytes\r\nUkuran file output:  1549 bytes\r\n"
       "Rata-rata panjang bit/simbol:  0,0000 bit/simbol\r\nEntropi ideal:  0,0000"},
      {"one repeated byte value",
       {{"a8", "aaaaaaaa"}},
       ".",
       {0.5},
       "Pemampatan Berhasil!!!\r\n\r\nStatistik pemampatan:\r\n\r\nWaktu:  00:00:00.0\r\nNisbah:  16125.00 %\r\n"
       "Ukuran file input:  8 bytes\r\nUkuran file output:  1290 bytes\r\n"
       "Rata-rata panjang bit/simbol:  1.0000 bit/simbol\r\nEntropi ideal:  0.0000"},
  };
  // clang-format on
  for (const auto& c : cases) {
    fs::remove_all(scratch / "in");
    fs::create_directory(scratch / "in");
    // Clock readings are fractions of a day, so adding ms / 86400000 moves the second reading that
    // many milliseconds on.
    clock = ScriptedClock(c.times);
    Compress(Put(c.files), scratch / "m", c.separator);
    EXPECT_EQ(display.message, c.message) << c.what;
  }
}

TEST_F(RunDisplay, ExtractionMessageReportsTheTime) {
  Compress(Put({{"a.txt", "abb"}}), scratch / "t");
  const struct {
    int milliseconds;
    const char* text;
  } cases[] = {{3045, "00 : 00 : 03.45"}, {3005, "00 : 00 : 03.5"}, {3600000 + 61000, "01 : 01 : 01.0"}};
  for (const auto& c : cases) {
    const double start = ScriptedClock::At(8, 0, 0, 0);
    clock = ScriptedClock({start, start + c.milliseconds / 86400000.0});
    Extract({scratch / "t.vkz"}, scratch / "out");
    EXPECT_EQ(display.message,
              std::string("Penirmampatan Berhasil!!!\r\n\r\nStatistik penirmampatan:\r\n\r\nWaktu: ") + c.text);
  }
}

TEST_F(RunDisplay, RefusalsBeforeARunLeaveTheDisplayAsItWas) {
  // "akhir\" ends in a backslash, and c.vkz is not an archive. Folder d holds a second a.txt, so
  // it serves both the folder case and the same-name case.
  const std::vector<std::string> paths = Put({{"a.txt", "abb"}, {"akhir\\", "x"}, {"c.vkz", "bukan arsip"}});
  fs::create_directory(In("d"));
  WriteFile(In("d/a.txt"), "lain");
  const struct {
    const char* what;
    std::function<void()> run;
    // clang-format off
  } cases[] = {
      {"a folder listed", [&] { Compress({paths[0], In("d")}, scratch / "x"); }},
      {"a name the archive cannot hold", [&] { Compress({paths[0], paths[1]}, scratch / "x"); }},
      {"two files of one name", [&] { Compress({paths[0], In("d/a.txt")}, scratch / "x"); }},
      {"the archive listed", [&] { Compress({paths[0], paths[2]}, paths[2]); }},
      {"a total at the limit",
       [&] {
         std::vector<ListEntry> entries = EntriesFor({paths[0]});
         // One entry listed at 1048576 KB, that is 1024 × 1024 KB, puts the total at the limit the
         // run refuses.
         entries[0].sizeText = "1048576 KB";
         list = std::make_unique<RecordingList>(log, entries);
         list->UpdateTotalSize();
         log.clear();
         RunState run(display, *list, files, clock);
         run.Encode(scratch / "x", ".");
       }},
      {"a folder listed for extraction", [&] { Extract({In("d")}, scratch / "out"); }},
  };
  // clang-format on
  for (const auto& c : cases) {
    EXPECT_NE(ErrorOf(c.run), "(no error)") << c.what;
    // The message, and with it log.front(), is evaluated only when the check fails, that is only
    // when the log is not empty.
    EXPECT_TRUE(log.empty()) << c.what << ": " << log.front();
  }
}

// The expected log stops after the last file step. No finishing step, reset, enable or message
// follows the error, so the busy texts stay shown.
TEST_F(RunDisplay, ErrorsInsideARunKeepTheBusyTexts) {
  CompressSmallCase();
  // "abb" codes as 0 1 1: with the first bit set it decodes as "bbb".
  std::string archive = ReadFile(scratch / "hasil.vkz");
  // Offset 4 + 2 × 260 + 1024 is the first payload byte, and XOR with 0x80 flips its first bit.
  archive[4 + 2 * 260 + 1024] ^= '\x80';
  WriteFile(scratch / "hasil.vkz", archive);
  // Decoding "bbb" still uses up the payload, so the error is about content rather than a short
  // payload.
  EXPECT_EQ(ErrorOf([&] { Extract({scratch / "hasil.vkz"}, scratch / "out"); }),
            DamagedContentText(scratch / "hasil.vkz"));
  // clang-format off
  const std::vector<std::string> expected = {
      "state Sedang menirmampatkan...", "step Inisialisasi...", "repaint",
      "state Sedang menirmampatkan arsip VKZ:    hasil.vkz", "repaint",
      "min 0", "pos 0", "max 2573", "step Baca header...", "repaint",
      "pos 256", "pos 260", "pos 516", "pos 520", "pos 1544",
      "step Membentuk pohon huffman...", "repaint",
      "pos 2056", "pos 2568",
      "step Menulis hasil nirmampat, arsip:    a.txt", "repaint",
      "pos 2569",
      "step Menulis hasil nirmampat, arsip:    e.txt", "repaint",
  };
  // clang-format on
  EXPECT_EQ(log, expected);
}

}  // namespace
}  // namespace vkz::test
