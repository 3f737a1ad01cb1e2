#pragma once
// Multi-image icon files (.ico) whose images are stored as PNG, and the rule
// that picks the one image an image box shows.
#include <QByteArray>
#include <QImage>
#include <vector>

namespace vkz::ui {

struct IconImageEntry {
  int size = 0;      // width and height in pixels
  int bitCount = 0;  // 24 (colour with a transparency mask) or 32 (colour with alpha)
  QByteArray data;   // the image's PNG stream
};

// The images of an icon file in file order; empty when the bytes are not an
// icon file.
std::vector<IconImageEntry> ReadIconEntries(const QByteArray& bytes);

// The image that best fits an icon size and a display colour depth: the size
// nearest to the wanted one (the larger on a tie), then the colour depth equal
// to the display's, else the deepest not deeper than the display's, else the
// shallowest. Null when there are no entries.
const IconImageEntry* BestIconEntry(const std::vector<IconImageEntry>& entries, int wantedSize, int displayDepth);

// Decodes the best-fitting image of an icon file; a null image when none.
QImage BestIconImage(const QByteArray& iconFile, int wantedSize, int displayDepth);

}  // namespace vkz::ui
