#pragma once
#include <QString>

namespace vkz::shell {

// Whether the folder is shared with the network as a user share (the
// definitions the desktop keeps under /var/lib/samba/usershares).
bool IsSharedFolder(const QString& path);

}  // namespace vkz::shell
