#pragma once
// Names and messages as they reach a terminal or a script. A stored name can
// hold any byte but '/', '\\' and NUL: printed raw, it could move the cursor,
// change colours or split one line of a listing into two.
#include <string>
#include <string_view>

namespace vkz::cli {

// Every byte that is not part of a printable UTF-8 character (the control
// characters below 32, DEL, the controls 128 to 159, and bytes that are no
// valid UTF-8) as a backslash and three octal digits; a backslash doubled, so
// that the escapes cannot be forged. "a\nb" gives "a\012b".
std::string EscapedName(std::string_view name);

// The same escapes for a line of a message, whose own backslashes (a quoted
// "\") stay single.
std::string PrintableText(std::string_view text);

}  // namespace vkz::cli
