/*
 * Makes any bytes printable: each valid, printable UTF-8 character is copied unchanged, and every
 * other byte becomes a backslash and three octal digits. Escaped walks the text and asks
 * PrintableLength how many bytes to copy at each position, and Continues checks each continuation
 * byte against the range its lead byte allows.
 */
#include "cli/printed_text.h"

#include <cstdint>

namespace vkz::cli {
namespace {

// False past the end of the text, so a character cut short by the end is escaped byte by byte.
bool Continues(std::string_view text, size_t at, uint8_t low = 0x80, uint8_t high = 0xBF) {
  if (at >= text.size()) return false;
  const uint8_t byte = static_cast<uint8_t>(text[at]);
  return byte >= low && byte <= high;
}

// The length of the printable character that starts at `at`, or 0 when the
// byte there must be escaped. Overlong forms, surrogates and code points past
// U+10FFFF are no valid UTF-8.
size_t PrintableLength(std::string_view text, size_t at) {
  const uint8_t lead = static_cast<uint8_t>(text[at]);
  if (lead < 0x20 || lead == 0x7F) return 0;
  if (lead < 0x80) return 1;
  if (lead == 0xC2) return Continues(text, at + 1, 0xA0, 0xBF) ? 2 : 0;  // U+0080..U+009F are controls
  if (lead >= 0xC3 && lead <= 0xDF) return Continues(text, at + 1) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    // After E0, a second byte below A0 would be an overlong form; after ED, one above 9F would
    // encode a surrogate.
    const uint8_t low = lead == 0xE0 ? 0xA0 : 0x80;
    const uint8_t high = lead == 0xED ? 0x9F : 0xBF;
    return Continues(text, at + 1, low, high) && Continues(text, at + 2) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    const uint8_t low = lead == 0xF0 ? 0x90 : 0x80;
    const uint8_t high = lead == 0xF4 ? 0x8F : 0xBF;
    return Continues(text, at + 1, low, high) && Continues(text, at + 2) && Continues(text, at + 3) ? 4 : 0;
  }
  return 0;
}

std::string Escaped(std::string_view text, bool doubleBackslashes) {
  std::string printed;
  printed.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    if (doubleBackslashes && text[at] == '\\') {
      printed += "\\\\";
      ++at;
      continue;
    }
    const size_t length = PrintableLength(text, at);
    if (length > 0) {
      printed.append(text, at, length);
      at += length;
      continue;
    }
    const uint8_t byte = static_cast<uint8_t>(text[at++]);
    printed += '\\';
    // The top two bits come first, then two groups of three: byte 10 (0x0A) gives \012.
    printed += static_cast<char>('0' + (byte >> 6));
    printed += static_cast<char>('0' + ((byte >> 3) & 7));
    printed += static_cast<char>('0' + (byte & 7));
  }
  return printed;
}

}  // namespace

std::string EscapedName(std::string_view name) { return Escaped(name, true); }

std::string PrintableText(std::string_view text) { return Escaped(text, false); }

}  // namespace vkz::cli
