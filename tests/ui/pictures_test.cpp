// The stored pictures: the logo decoded by libjpeg and the multi-image box
// icons with the rule that picks one image.
#include <QTest>

#include "ui/support/icon_file.h"
#include "ui/support/jpeg_image.h"
#include "ui/support/ui_resources.h"

namespace vkz::test {

using namespace vkz::ui;

namespace {

// The frame header's component count of a baseline JPEG (SOF0), or -1.
int BaselineComponents(const QByteArray& jpeg) {
  // Starts after the two-byte start-of-image marker. In an SOF0 segment, FF C0 is followed by a
  // two-byte length, one byte of precision, a two-byte height and a two-byte width, so the
  // component count sits nine bytes after the marker. Stopping while i + 9 is still inside keeps
  // that read in range.
  for (qsizetype i = 2; i + 9 < jpeg.size(); ++i) {
    if (uchar(jpeg[i]) == 0xFF && uchar(jpeg[i + 1]) == 0xC0) return uchar(jpeg[i + 9]);
  }
  // No SOF0 marker was found, as in a progressive JPEG (marker FF C2) or in data that is not JPEG.
  return -1;
}

}  // namespace

class PicturesTest : public QObject {
  Q_OBJECT

 private slots:
  // QtTest runs this before every data function, so the data rows below can already call
  // ResourceBytes.
  void initTestCase() { InitResources(); }

  void logoIsABaselineColourJpegDecodedByLibjpeg() {
    const QByteArray bytes = ResourceBytes("logo.jpg");
    QVERIFY(bytes.startsWith("\xFF\xD8"));
    QCOMPARE(BaselineComponents(bytes), 3);
    const QImage logo = DecodeJpeg(bytes);
    QCOMPARE(logo.size(), QSize(128, 128));
    bool coloured = false;
    for (int y = 0; y < logo.height() && !coloured; ++y) {
      for (int x = 0; x < logo.width() && !coloured; ++x) {
        const QRgb pixel = logo.pixel(x, y);
        // A grey image has equal red and blue in every pixel, so a single pixel such as (200, 100,
        // 50), whose red and blue differ by 150, shows that colour survived decoding.
        coloured = qAbs(qRed(pixel) - qBlue(pixel)) > 40;
      }
    }
    QVERIFY(coloured);
  }

  void whatIsNotAJpegDecodesToNothing_data() {
    QTest::addColumn<QByteArray>("bytes");
    // clang-format off
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text") << QByteArray("not a picture at all");
    QTest::newRow("start marker only") << QByteArray("\xFF\xD8\xFF", 3);
    QTest::newRow("PNG") << ResourceBytes("add.png");
    // clang-format on
  }
  void whatIsNotAJpegDecodesToNothing() {
    QFETCH(QByteArray, bytes);
    QVERIFY(DecodeJpeg(bytes).isNull());
  }

  void boxIconsHoldFourteenImages_data() {
    QTest::addColumn<QString>("file");
    // clang-format off
    QTest::newRow("closed box") << "box_closed.ico";
    QTest::newRow("open box") << "box_open.ico";
    // clang-format on
  }
  void boxIconsHoldFourteenImages() {
    QFETCH(QString, file);
    const std::vector<IconImageEntry> entries = ReadIconEntries(ResourceBytes(file));
    QStringList found;
    for (const IconImageEntry& entry : entries) {
      found << QString("%1/%2").arg(entry.size).arg(entry.bitCount);
      const QImage image = QImage::fromData(entry.data, "PNG");
      QCOMPARE(image.size(), QSize(entry.size, entry.size));
    }
    QStringList expected;
    // Fourteen entries in file order. Each size from 16 to 128 comes twice, with the 24-bit image
    // before the 32-bit one, so the comparison also fixes their order.
    for (int size : {16, 24, 32, 48, 64, 96, 128}) expected << QString("%1/24").arg(size) << QString("%1/32").arg(size);
    QCOMPARE(found, expected);
  }

  void bestImageForSizeAndDepth_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("depth");
    QTest::addColumn<QString>("chosen");
    // clang-format off
    QTest::newRow("standard icon, true colour") << 32 << 24 << "32/24";
    QTest::newRow("standard icon, with alpha") << 32 << 32 << "32/32";
    // 40 is 8 away from both 32 and 48, and this row expects the tie to go to the larger. The next
    // row's 26 is 2 from 24 and 6 from 32, so it takes 24.
    QTest::newRow("between two sizes: the larger") << 40 << 32 << "48/32";
    QTest::newRow("nearer the smaller") << 26 << 32 << "24/32";
    QTest::newRow("larger than all") << 300 << 32 << "128/32";
    QTest::newRow("smaller than all") << 8 << 24 << "16/24";
    // A depth that no image has takes the nearest one: 48 takes the deepest, 32, and 16 below
    // takes the shallowest, 24.
    QTest::newRow("deep display: deepest image") << 32 << 48 << "32/32";
    QTest::newRow("shallow display: shallowest image") << 32 << 16 << "32/24";
    // clang-format on
  }
  void bestImageForSizeAndDepth() {
    QFETCH(int, size);
    QFETCH(int, depth);
    QFETCH(QString, chosen);
    const std::vector<IconImageEntry> entries = ReadIconEntries(ResourceBytes("box_open.ico"));
    const IconImageEntry* best = BestIconEntry(entries, size, depth);
    QVERIFY(best);
    QCOMPARE(QString("%1/%2").arg(best->size).arg(best->bitCount), chosen);
  }

  void damagedIconFilesGiveNoImage_data() {
    const QByteArray whole = ResourceBytes("box_closed.ico");
    QTest::addColumn<QByteArray>("bytes");
    // clang-format off
    QTest::newRow("empty") << QByteArray();
    // An icon header is 6 bytes and each directory entry 16, so fourteen entries need 230 bytes;
    // 40 bytes hold only two of them.
    QTest::newRow("directory cut short") << whole.left(40);
    QTest::newRow("images cut short") << whole.left(whole.size() - 10);
    // Rewrites the header's type field to 2, the cursor type, and its image count to 1, and keeps
    // the rest of the file as it was.
    QTest::newRow("a cursor file") << QByteArray("\0\0\2\0\1\0", 6) + whole.mid(6);
    // clang-format on
  }
  void damagedIconFilesGiveNoImage() {
    QFETCH(QByteArray, bytes);
    QVERIFY(ReadIconEntries(bytes).empty());
    QVERIFY(BestIconImage(bytes, 32, 32).isNull());
  }
};

}  // namespace vkz::test

QTEST_MAIN(vkz::test::PicturesTest)
#include "pictures_test.moc"
