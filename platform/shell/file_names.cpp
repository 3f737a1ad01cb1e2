/*
 * Converts between file names as raw bytes and QStrings without losing a byte. Decoding reads
 * UTF-8 one sequence at a time and turns each byte that starts no valid sequence into an escape
 * unit; encoding turns escape units back into their bytes and everything else into UTF-8.
 * ShownName replaces escape units and any other lone surrogate with U+FFFD for display. The path
 * helpers split on the last '/'.
 */
#include "platform/shell/file_names.h"

#include <cstdint>
#include <cstring>

namespace vkz::shell {
namespace {

constexpr char16_t kEscapeBase = 0xDC00;  // + the byte, for bytes 0x80 to 0xFF
constexpr char16_t kReplacement = 0xFFFD;

// Only U+DC80 to U+DCFF count, the units DecodeFileName makes of bytes 0x80 to 0xFF; other lone
// surrogates are not escapes.
bool IsEscape(char16_t unit) { return unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF; }

bool IsContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

// The code point of the valid UTF-8 sequence at `at`, and its length; length
// 0 when the bytes there are not one (overlong forms and surrogates included).
struct Sequence {
  char32_t point = 0;
  int length = 0;
};

Sequence ReadSequence(QByteArrayView bytes, qsizetype at) {
  const auto byte = [&](qsizetype i) { return uint8_t(bytes[i]); };
  const uint8_t lead = byte(at);
  int length = 0;
  char32_t point = 0;
  char32_t smallest = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, point = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, point = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, point = lead & 0x07, smallest = 0x10000;
  } else {
    return {};
  }
  // A sequence cut short by the end of the name is not one, so only its lead byte is escaped and
  // the rest are read afresh.
  if (at + length > bytes.size()) return {};
  for (int i = 1; i < length; ++i) {
    if (!IsContinuation(byte(at + i))) return {};
    point = (point << 6) | (byte(at + i) & 0x3F);
  }
  // The smallest bound rejects overlong forms. C0 80 builds the point 0, which is below 0x80, so
  // it is refused and both bytes become escapes.
  if (point < smallest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return {};
  return {point, length};
}

void AppendUtf8(QByteArray& out, char32_t point) {
  if (point < 0x80) {
    out.append(char(point));
  } else if (point < 0x800) {
    out.append(char(0xC0 | (point >> 6)));
    out.append(char(0x80 | (point & 0x3F)));
  } else if (point < 0x10000) {
    out.append(char(0xE0 | (point >> 12)));
    out.append(char(0x80 | ((point >> 6) & 0x3F)));
    out.append(char(0x80 | (point & 0x3F)));
  } else {
    out.append(char(0xF0 | (point >> 18)));
    out.append(char(0x80 | ((point >> 12) & 0x3F)));
    out.append(char(0x80 | ((point >> 6) & 0x3F)));
    out.append(char(0x80 | (point & 0x3F)));
  }
}

bool IsAscii(QByteArrayView bytes) {
  for (const char c : bytes) {
    if (uint8_t(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

QString DecodeFileName(QByteArrayView bytes) {
  // Pure ASCII needs no decoding, because Latin-1 gives the same characters for these bytes.
  if (IsAscii(bytes)) return QString::fromLatin1(bytes);
  QString name;
  name.reserve(bytes.size());
  for (qsizetype at = 0; at < bytes.size();) {
    const uint8_t lead = uint8_t(bytes[at]);
    if (lead < 0x80) {
      name.append(QChar(lead));
      ++at;
    } else if (const Sequence sequence = ReadSequence(bytes, at); sequence.length > 0) {
      name.append(QChar::fromUcs4(sequence.point));
      at += sequence.length;
    } else {
      // A lead byte such as 0xE9 with no continuation after it becomes U+DCE9, and scanning goes
      // on at the very next byte.
      name.append(QChar(char16_t(kEscapeBase + lead)));
      ++at;
    }
  }
  return name;
}

QByteArray EncodeFileName(QStringView name) {
  QByteArray bytes;
  bytes.reserve(name.size());
  for (qsizetype i = 0; i < name.size(); ++i) {
    const char16_t unit = name[i].unicode();
    if (unit < 0x80) {
      bytes.append(char(unit));
    } else if (QChar::isHighSurrogate(unit) && i + 1 < name.size() && QChar::isLowSurrogate(name[i + 1].unicode())) {
      AppendUtf8(bytes, QChar::surrogateToUcs4(unit, name[++i].unicode()));
    } else if (IsEscape(unit)) {
      // U+DCE9 minus 0xDC00 gives 0xE9, the byte it was decoded from.
      bytes.append(char(unit - kEscapeBase));
    } else {
      // A lone surrogate that is not an escape has no UTF-8 form, so it is written as the three
      // bytes of U+FFFD.
      AppendUtf8(bytes, QChar::isSurrogate(unit) ? kReplacement : unit);
    }
  }
  return bytes;
}

QString ShownName(const QString& name) {
  QString shown;  // copied only when a byte outside UTF-8 turns up
  for (qsizetype i = 0; i < name.size(); ++i) {
    const char16_t unit = name.at(i).unicode();
    if (!QChar::isSurrogate(unit)) continue;
    // A valid pair is skipped whole, so its low half is not taken for a stray unit.
    if (QChar::isHighSurrogate(unit) && i + 1 < name.size() && QChar::isLowSurrogate(name.at(i + 1).unicode())) {
      ++i;
      continue;
    }
    if (shown.isNull()) shown = name;
    shown[i] = QChar(kReplacement);
  }
  return shown.isNull() ? name : shown;
}

QString ParentPath(const QString& path) {
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  if (slash < 0) return QString();
  // Examples: "/a" gives "/", "/a/b" gives "/a", and "a", which has no slash, gives an empty
  // string.
  return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

// With no '/', lastIndexOf gives -1, so the whole path is returned; "/a/" gives an empty name.
QString LastName(const QString& path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }

QString SystemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

}  // namespace vkz::shell
