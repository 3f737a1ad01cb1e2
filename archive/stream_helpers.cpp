/*
 * Fills a buffer completely from a ByteSource, looping over short reads; an empty read before then
 * raises an error.
 */
#include "archive/stream_helpers.h"

#include "archive/error_texts.h"
#include "core/errors.h"

namespace vkz {

void ReadExact(ByteSource& in, uint8_t* buffer, size_t size) {
  while (size > 0) {
    const size_t n = in.Read(buffer, size);
    if (n == 0) throw VkzError(kStreamReadError);
    buffer += n;
    size -= n;
  }
}

}  // namespace vkz
