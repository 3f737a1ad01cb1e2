// Draws the program's pictures: into the first folder the button images
// (PNG), the two box icons of the manual (multi-image .ico files with PNG
// images) and the logo (a 128 x 128 baseline colour JPEG written with
// libjpeg); into the second the desktop's icons of the program and of its
// .vkz files, as PNG at the theme's usual sizes and as SVG. Run once by a
// developer; the outputs are committed:
//   cmake --build BUILD --target vkz_make_images && BUILD/tools/vkz_make_images ui/resources data/icons
// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QSvgGenerator>
#include <functional>
#include <vector>

namespace {

using Draw = std::function<void(QPainter&)>;

const QColor kButtonFace(0xF0, 0xF0, 0xF0);
const QColor kOutline(0x6B, 0x43, 0x1C);
const QColor kFront(0xD2, 0x9B, 0x5B);
const QColor kSide(0xAE, 0x76, 0x3C);
const QColor kTop(0xE6, 0xBA, 0x7E);
const QColor kInside(0x7E, 0x52, 0x28);
const QColor kTape(0xF0, 0xDC, 0xB0);

// Draws `draw` in a square logical space of 100 x 100 units, centred in an
// image of the given pixel size.
QImage Render(int width, int height, const Draw& draw) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const double side = std::min(width, height);
  painter.translate((width - side) / 2.0, (height - side) / 2.0);
  painter.scale(side / 100.0, side / 100.0);
  draw(painter);
  return image;
}

void Shape(QPainter& p, const QPolygonF& polygon, const QBrush& fill, double outline = 1.6) {
  p.setPen(QPen(kOutline, outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(fill);
  p.drawPolygon(polygon);
}

// The box body seen from the front left: front face, right side.
void BoxBody(QPainter& p) {
  Shape(p, QPolygonF({{8, 46}, {60, 58}, {60, 96}, {8, 84}}), kFront);
  Shape(p, QPolygonF({{60, 58}, {92, 44}, {92, 80}, {60, 96}}), kSide);
}

void ClosedBox(QPainter& p) {
  BoxBody(p);
  Shape(p, QPolygonF({{8, 46}, {40, 32}, {92, 44}, {60, 58}}), kTop);
  // The tape across the lid and down the front.
  Shape(p, QPolygonF({{22, 40}, {28, 37.4}, {80, 49.4}, {74, 52}}), kTape, 0.8);
  Shape(p, QPolygonF({{31, 51.3}, {37, 52.7}, {37, 63}, {31, 61.6}}), kTape, 0.8);
}

void OpenBox(QPainter& p) {
  // Back flaps stand up behind the opening, the inside shows dark.
  Shape(p, QPolygonF({{40, 32}, {92, 44}, {96, 30}, {46, 18}}), kTop);
  Shape(p, QPolygonF({{8, 46}, {40, 32}, {92, 44}, {60, 58}}), kInside);
  BoxBody(p);
  // Front flaps fold out and down.
  Shape(p, QPolygonF({{8, 46}, {60, 58}, {52, 70}, {0, 58}}), kTop);
  Shape(p, QPolygonF({{60, 58}, {92, 44}, {100, 54}, {68, 68}}), kTop);
}

void VerticalArrow(QPainter& p, double x, double tail, double head, const QColor& fill, double halfWidth = 7) {
  const double direction = head < tail ? 1 : -1;  // 1: points up
  const double neck = head + direction * 2.2 * halfWidth;
  p.setPen(QPen(fill.darker(160), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(fill);
  p.drawPolygon(QPolygonF({{x - halfWidth, tail},
                           {x - halfWidth, neck},
                           {x - 2.3 * halfWidth, neck},
                           {x, head},
                           {x + 2.3 * halfWidth, neck},
                           {x + halfWidth, neck},
                           {x + halfWidth, tail}}));
}

void OpenBoxArrowOut(QPainter& p) {
  OpenBox(p);
  VerticalArrow(p, 48, 52, 2, QColor(0xD7, 0x2B, 0x1F));
}

void OpenBoxArrowIn(QPainter& p) {
  OpenBox(p);
  VerticalArrow(p, 48, 2, 52, QColor(0x2E, 0x9E, 0x3A));
}

// A page with a folded corner and lines of text.
void Page(QPainter& p, const QRectF& r) {
  const double fold = r.width() * 0.3;
  p.setPen(QPen(QColor(0x70, 0x70, 0x78), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::white);
  p.drawPolygon(QPolygonF(
      {r.topLeft(), {r.right() - fold, r.top()}, {r.right(), r.top() + fold}, r.bottomRight(), r.bottomLeft()}));
  p.setBrush(QColor(0xDD, 0xDD, 0xE4));
  p.drawPolygon(
      QPolygonF({{r.right() - fold, r.top()}, {r.right() - fold, r.top() + fold}, {r.right(), r.top() + fold}}));
  p.setPen(QPen(QColor(0x9A, 0xA6, 0xC0), 3.0, Qt::SolidLine, Qt::FlatCap));
  for (double y = r.top() + fold + 8; y < r.bottom() - 8; y += 9) {
    p.drawLine(QPointF(r.left() + 9, y), QPointF(r.right() - 9, y));
  }
}

void Badge(QPainter& p, const QPointF& centre, const QColor& colour, bool plus) {
  QRadialGradient shade(centre - QPointF(6, 6), 26);
  shade.setColorAt(0, colour.lighter(140));
  shade.setColorAt(1, colour);
  p.setPen(QPen(colour.darker(150), 2.2));
  p.setBrush(shade);
  p.drawEllipse(centre, 20, 20);
  p.setPen(QPen(Qt::white, 7, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(centre - QPointF(10, 0), centre + QPointF(10, 0));
  if (plus) p.drawLine(centre - QPointF(0, 10), centre + QPointF(0, 10));
}

void AddFile(QPainter& p) {
  Page(p, QRectF(14, 4, 60, 78));
  Badge(p, QPointF(70, 76), QColor(0x2E, 0x9E, 0x3A), true);
}

void RemoveFile(QPainter& p) {
  Page(p, QRectF(14, 4, 60, 78));
  Badge(p, QPointF(70, 76), QColor(0xCF, 0x2A, 0x22), false);
}

void Refresh(QPainter& p) {
  const QColor green(0x2A, 0x8C, 0x36);
  p.setPen(QPen(green, 15, Qt::SolidLine, Qt::FlatCap));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(14, 14, 72, 72), 100 * 16, 290 * 16);
  // The head at the arc's open end points clockwise.
  p.setPen(Qt::NoPen);
  p.setBrush(green);
  p.drawPolygon(QPolygonF({{36, -2}, {64, 16}, {36, 36}}));
}

void FolderUp(QPainter& p) {
  const QColor outline(0x9A, 0x72, 0x10);
  p.setPen(QPen(outline, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(QColor(0xE8, 0xB8, 0x3A));
  p.drawPolygon(QPolygonF({{4, 26}, {34, 26}, {42, 36}, {96, 36}, {96, 92}, {4, 92}}));
  QLinearGradient front(0, 44, 0, 92);
  front.setColorAt(0, QColor(0xFF, 0xDC, 0x6E));
  front.setColorAt(1, QColor(0xF2, 0xC0, 0x3E));
  p.setBrush(front);
  p.drawPolygon(QPolygonF({{4, 44}, {96, 44}, {96, 92}, {4, 92}}));
  VerticalArrow(p, 50, 84, 6, QColor(0x2E, 0x9E, 0x3A), 9);
}

QLinearGradient LogoBackground() {
  QLinearGradient background(0, 0, 100, 100);
  background.setColorAt(0, QColor(0x1D, 0x4E, 0x89));
  background.setColorAt(1, QColor(0x1F, 0x93, 0x8A));
  return background;
}

// The Huffman tree of the logo: a root, an inner node and three leaves.
void HuffmanTree(QPainter& p) {
  const QPointF root(50, 16), inner(30, 40), leafA(74, 40), leafB(17, 64), leafC(43, 64);
  p.setPen(QPen(QColor(255, 255, 255, 210), 2.4, Qt::SolidLine, Qt::RoundCap));
  for (const auto& [from, to] : {std::pair{root, inner}, {root, leafA}, {inner, leafB}, {inner, leafC}}) {
    p.drawLine(from, to);
  }
  p.setPen(QPen(Qt::white, 1.6));
  p.setBrush(QColor(0xF4, 0xA2, 0x3C));
  for (const QPointF& node : {root, inner}) p.drawEllipse(node, 6.5, 6.5);
  p.setBrush(Qt::white);
  for (const QPointF& leaf : {leafA, leafB, leafC})
    p.drawRoundedRect(QRectF(leaf - QPointF(6, 6), QSizeF(12, 12)), 2.5, 2.5);
}

void Logo(QPainter& p) {
  p.fillRect(QRectF(0, 0, 100, 100), LogoBackground());
  HuffmanTree(p);

  QFont bits(QStringLiteral("DejaVu Sans"));
  bits.setPixelSize(7);
  bits.setBold(true);
  p.setFont(bits);
  p.setPen(QColor(0xFF, 0xE2, 0xB0));
  p.drawText(QPointF(33, 29), QStringLiteral("0"));
  p.drawText(QPointF(63, 29), QStringLiteral("1"));
  p.drawText(QPointF(18, 53), QStringLiteral("0"));
  p.drawText(QPointF(38, 53), QStringLiteral("1"));

  QFont title(QStringLiteral("DejaVu Sans"));
  title.setPixelSize(19);
  title.setBold(true);
  p.setFont(title);
  p.setPen(Qt::white);
  p.drawText(QRectF(0, 74, 100, 24), Qt::AlignCenter, QStringLiteral("VKZ"));
}

// Text as outlines, so that the SVG icon looks the same without the font.
void TextPath(QPainter& p, const QRectF& box, int pixelSize, const QString& text, const QColor& colour) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(pixelSize);
  font.setBold(true);
  QPainterPath path;
  path.addText(0, 0, font, text);
  const QRectF bounds = path.boundingRect();
  path.translate(box.center() - bounds.center());
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawPath(path);
}

// The program's icon: the logo's tree and "VKZ" on a rounded tile.
void ProgramIcon(QPainter& p) {
  p.setPen(QPen(QColor(0x14, 0x3A, 0x66), 1.5));
  p.setBrush(LogoBackground());
  p.drawRoundedRect(QRectF(3, 3, 94, 94), 16, 16);
  HuffmanTree(p);
  TextPath(p, QRectF(0, 72, 100, 22), 21, QStringLiteral("VKZ"), Qt::white);
}

// A .vkz file: a page with the closed box in front of it.
void ArchiveFileIcon(QPainter& p) {
  Page(p, QRectF(16, 2, 62, 80));
  p.save();
  p.translate(34, 42);
  p.scale(0.62, 0.62);
  ClosedBox(p);
  p.restore();
}

bool SavePng(const QImage& image, const QString& path) { return image.save(path, "PNG"); }

bool SaveSvg(const Draw& draw, const QString& path, const QString& title) {
  QSvgGenerator svg;
  svg.setFileName(path);
  svg.setSize(QSize(100, 100));
  svg.setViewBox(QRect(0, 0, 100, 100));
  svg.setTitle(title);
  QPainter painter;
  if (!painter.begin(&svg)) return false;
  painter.setRenderHint(QPainter::Antialiasing);
  draw(painter);
  return painter.end();
}

// Icons for the desktop's icon theme: NAME-SIZE.png at each usual size and
// NAME.svg.
bool SaveThemeIcon(const Draw& draw, const QDir& dir, const QString& name) {
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    if (!SavePng(Render(size, size, draw), dir.filePath(QStringLiteral("%1-%2.png").arg(name).arg(size)))) return false;
  }
  return SaveSvg(draw, dir.filePath(name + QStringLiteral(".svg")), name);
}

// A 24-bit icon image has colour and a one-bit transparency mask: edges that
// are more than half covered are blended over the button face, the rest is
// transparent.
QImage WithMaskOnly(const QImage& source) {
  QImage image = source.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = row[x];
      const int alpha = qAlpha(pixel);
      if (alpha < 128) {
        row[x] = qRgba(0, 0, 0, 0);
        continue;
      }
      auto blend = [alpha](int over, int under) { return (over * alpha + under * (255 - alpha)) / 255; };
      row[x] = qRgb(blend(qRed(pixel), kButtonFace.red()), blend(qGreen(pixel), kButtonFace.green()),
                    blend(qBlue(pixel), kButtonFace.blue()));
    }
  }
  return image;
}

QByteArray PngBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

void PutWord(QByteArray& out, int value) {
  out.append(static_cast<char>(value & 0xFF));
  out.append(static_cast<char>((value >> 8) & 0xFF));
}

void PutDoubleWord(QByteArray& out, qint64 value) {
  PutWord(out, static_cast<int>(value & 0xFFFF));
  PutWord(out, static_cast<int>((value >> 16) & 0xFFFF));
}

// Fourteen images: every size in 24-bit and in 32-bit colour.
bool SaveIcon(const Draw& draw, const QString& path) {
  struct Image {
    int size, bitCount;
    QByteArray png;
  };
  std::vector<Image> images;
  for (int size : {16, 24, 32, 48, 64, 96, 128}) {
    const QImage full = Render(size, size, draw);
    images.push_back({size, 24, PngBytes(WithMaskOnly(full))});
    images.push_back({size, 32, PngBytes(full.convertToFormat(QImage::Format_ARGB32))});
  }
  QByteArray out;
  PutWord(out, 0);
  PutWord(out, 1);
  PutWord(out, static_cast<int>(images.size()));
  qint64 offset = 6 + 16 * static_cast<qint64>(images.size());
  for (const Image& image : images) {
    out.append(static_cast<char>(image.size));
    out.append(static_cast<char>(image.size));
    out.append('\0');  // no palette
    out.append('\0');
    PutWord(out, 1);  // planes
    PutWord(out, image.bitCount);
    PutDoubleWord(out, image.png.size());
    PutDoubleWord(out, offset);
    offset += image.png.size();
  }
  for (const Image& image : images) out.append(image.png);
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(out) == out.size();
}

bool SaveBaselineJpeg(const QImage& source, const QString& path) {
  const QImage image = source.convertToFormat(QImage::Format_RGB888);
  FILE* out = std::fopen(QFile::encodeName(path).constData(), "wb");
  if (!out) return false;
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, out);
  info.image_width = static_cast<JDIMENSION>(image.width());
  info.image_height = static_cast<JDIMENSION>(image.height());
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);  // baseline, YCbCr, three components
  jpeg_set_quality(&info, 92, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<uchar*>(image.constScanLine(static_cast<int>(info.next_scanline)));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s RESOURCE_FOLDER ICON_FOLDER\n", argv[0]);
    return 2;
  }
  const QDir dir(QString::fromLocal8Bit(argv[1]));
  const QDir icons(QString::fromLocal8Bit(argv[2]));
  bool ok = SavePng(Render(48, 48, OpenBoxArrowIn), dir.filePath("create.png")) &&
            SavePng(Render(48, 46, OpenBoxArrowOut), dir.filePath("extract.png")) &&
            SavePng(Render(15, 15, Refresh), dir.filePath("refresh.png")) &&
            SavePng(Render(20, 20, FolderUp), dir.filePath("up.png")) &&
            SavePng(Render(26, 32, AddFile), dir.filePath("add.png")) &&
            SavePng(Render(30, 36, RemoveFile), dir.filePath("remove.png")) &&
            SaveIcon(ClosedBox, dir.filePath("box_closed.ico")) &&
            SaveIcon(OpenBoxArrowOut, dir.filePath("box_open.ico")) &&
            SaveBaselineJpeg(Render(128, 128, Logo), dir.filePath("logo.jpg")) &&
            SaveThemeIcon(ProgramIcon, icons, QStringLiteral("kompresi-vorkel")) &&
            SaveThemeIcon(ArchiveFileIcon, icons, QStringLiteral("application-x-vkz"));
  if (!ok) std::fprintf(stderr, "%s: could not write every picture\n", argv[0]);
  return ok ? 0 : 1;
}
