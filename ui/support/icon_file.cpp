/*
 * Reads the directory of an icon file and picks the image that best fits a wanted size and display
 * depth. ReadIconEntries checks the header and collects each entry's size, bit count and data
 * bytes, and returns nothing at all when any part runs past the file. BestIconEntry ranks the
 * entries by closeness of size, then larger over smaller, then by depth. BestIconImage decodes the
 * winner as PNG, so an entry stored any other way yields a null image, as an empty or malformed
 * file does.
 */
#include "ui/support/icon_file.h"

#include <cstdlib>
#include <tuple>

namespace vkz::ui {
namespace {

constexpr int kDirectorySize = 6;
constexpr int kEntrySize = 16;

int Word(const QByteArray& bytes, qsizetype at) {
  // Little-endian: the bytes 0x20 0x01 read as 0x0120, that is 288.
  return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

qint64 DoubleWord(const QByteArray& bytes, qsizetype at) {
  // Two words make a 32-bit unsigned value; in qint64 the sum offset + length cannot overflow.
  return static_cast<qint64>(Word(bytes, at)) | static_cast<qint64>(Word(bytes, at + 2)) << 16;
}

// An entry's width byte holds 0 for 256 pixels.
int EntrySize(const QByteArray& bytes, qsizetype at) {
  const int width = static_cast<unsigned char>(bytes[at]);
  return width == 0 ? 256 : width;
}

// Lower ranks are better fits.
std::tuple<int, int, int> FitRank(const IconImageEntry& entry, int wantedSize, int displayDepth) {
  // Tuples compare member by member, so size distance decides first.
  const int sizeDistance = std::abs(entry.size - wantedSize);
  // For a wanted size of 32, entries of 48 and 16 are both 16 away; 48 ranks (16, 0, ...) and wins
  // over 16's (16, 1, ...).
  const int smallerOnTie = entry.size < wantedSize ? 1 : 0;
  int depthRank;
  if (entry.bitCount == displayDepth) {
    depthRank = 0;
  } else if (entry.bitCount < displayDepth) {
    depthRank = 1 + (displayDepth - entry.bitCount);
  } else {
    // Deeper than the display always ranks after shallower or equal: on a 24-bit display, a 32-bit
    // entry gets 1032 and an 8-bit one gets 17.
    depthRank = 1000 + entry.bitCount;
  }
  return {sizeDistance, smallerOnTie, depthRank};
}

}  // namespace

std::vector<IconImageEntry> ReadIconEntries(const QByteArray& bytes) {
  // The header's first word must be 0 and its second 1, followed by the entry count.
  if (bytes.size() < kDirectorySize || Word(bytes, 0) != 0 || Word(bytes, 2) != 1) return {};
  const int count = Word(bytes, 4);
  // The entries follow the 6-byte header, 16 bytes each: the width at 0, the bit count at 6, the
  // data length at 8 and the data offset at 12.
  if (bytes.size() < kDirectorySize + qsizetype{count} * kEntrySize) return {};
  std::vector<IconImageEntry> entries;
  for (int i = 0; i < count; ++i) {
    const qsizetype at = kDirectorySize + qsizetype{i} * kEntrySize;
    const qint64 length = DoubleWord(bytes, at + 8);
    const qint64 offset = DoubleWord(bytes, at + 12);
    if (offset + length > bytes.size()) return {};
    entries.push_back({EntrySize(bytes, at), Word(bytes, at + 6), bytes.mid(offset, length)});
  }
  return entries;
}

const IconImageEntry* BestIconEntry(const std::vector<IconImageEntry>& entries, int wantedSize, int displayDepth) {
  const IconImageEntry* best = nullptr;
  for (const IconImageEntry& entry : entries) {
    // The strict comparison keeps the first of equally ranked entries; an empty list yields null.
    if (!best || FitRank(entry, wantedSize, displayDepth) < FitRank(*best, wantedSize, displayDepth)) best = &entry;
  }
  return best;
}

QImage BestIconImage(const QByteArray& iconFile, int wantedSize, int displayDepth) {
  const std::vector<IconImageEntry> entries = ReadIconEntries(iconFile);
  const IconImageEntry* best = BestIconEntry(entries, wantedSize, displayDepth);
  return best ? QImage::fromData(best->data, "PNG") : QImage();
}

}  // namespace vkz::ui
