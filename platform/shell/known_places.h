#pragma once
// The places the namespace is built around: the user's home and desktop
// folders and the virtual "Computer".
#include <QString>

namespace vkz::shell {

inline constexpr const char* kDesktopName = "Desktop";
inline constexpr const char* kComputerName = "Computer";
// The parsing name of a virtual folder is an id, not a path.
inline constexpr const char* kComputerParsingName = "::{5F1C2A9E-3B7D-4E60-9A8C-0D2E4B6F8A11}";

QString HomeFolder();
// The user's desktop folder, or the home folder when there is none.
QString DesktopFolder();
QString UserName();
// Joins a folder path and a file name without doubling the '/' after "/".
QString JoinPath(const QString& folder, const QString& name);

}  // namespace vkz::shell
