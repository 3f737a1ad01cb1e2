#pragma once
#include <QString>

namespace vkz::shell {

// Hands the item to the desktop's opener, started on its own (never through
// a shell: the path is one argument), with the item's folder as its working
// folder. False when the opener could not be started.
bool OpenWithDefaultApp(const QString& path);

}  // namespace vkz::shell
