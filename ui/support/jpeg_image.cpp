#include "ui/support/jpeg_image.h"

// clang-format off
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
// clang-format on

namespace vkz::ui {
namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return;
// it jumps back to the decoder, since C++ exceptions must not cross the C
// library.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

void ExitOnError(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1); }

void IgnoreMessage(j_common_ptr) {}

// Kept apart from DecodeJpeg so that no object with a destructor lives in the
// frame that setjmp returns to.
bool ReadScanlines(jpeg_decompress_struct& info, QImage& image) {
  if (!jpeg_start_decompress(&info)) return false;
  image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height), QImage::Format_RGB888);
  if (image.isNull()) return false;
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = image.scanLine(static_cast<int>(info.output_scanline));
    if (jpeg_read_scanlines(&info, &row, 1) != 1) return false;
  }
  return jpeg_finish_decompress(&info);
}

}  // namespace

QImage DecodeJpeg(const QByteArray& bytes) {
  if (bytes.isEmpty()) return {};
  QImage image;
  jpeg_decompress_struct info;
  ErrorManager errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = ExitOnError;
  errors.base.output_message = IgnoreMessage;
  jpeg_create_decompress(&info);
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    return {};
  }
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()),
               static_cast<unsigned long>(bytes.size()));
  bool complete = jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK;
  if (complete) {
    info.out_color_space = JCS_RGB;
    complete = ReadScanlines(info, image);
  }
  jpeg_destroy_decompress(&info);
  return complete ? image : QImage();
}

}  // namespace vkz::ui
