#pragma once
// JPEG pictures are decoded with libjpeg itself, not through the toolkit's
// image plugins.
#include <QByteArray>
#include <QImage>

namespace vkz::ui {

// Decodes a JPEG stream into a 24-bit colour image (grey pictures become grey
// colour). Returns a null image when the bytes are not a JPEG picture it can
// read.
QImage DecodeJpeg(const QByteArray& bytes);

}  // namespace vkz::ui
