#pragma once
#include <QString>

namespace vkz::shell {

// A file's length in kilobytes, rounded up, digits grouped as the user's
// locale groups them, followed by " KB": 0 bytes "0 KB", 1 byte "1 KB".
QString SizeText(qint64 bytes);

}  // namespace vkz::shell
