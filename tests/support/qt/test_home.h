#pragma once
// Every test program runs in a home of its own, so no test touches the real
// home, desktop, trash or settings.
#include <QString>

namespace vkz::test {

// Creates a temporary home with a Desktop folder and points HOME and the XDG
// folders into it; call before the application object is made.
QString UseTemporaryHome();

// Removes a folder tree by its bytes: QTemporaryDir leaves names that are not
// UTF-8 behind.
void RemoveTree(const QString& path);

}  // namespace vkz::test
