#pragma once
#include <QString>
#include <functional>

namespace vkz::shell {

// The desktop's opener: a program that opens a file with the application the
// desktop has for its type. Tests put a stand-in of their own in its place.
QString OpenerProgram();
void SetOpenerProgram(const QString& program);

using OpenFailed = std::function<void(const QString& text)>;

// Hands the item to the opener, with the item's folder as its working folder.
// The opener runs in a session of its own (never through a shell: the path is
// one argument), so the application it starts outlives this program. Gives
// the reason when the opener cannot be started, empty otherwise; when the
// opener ends saying it could not open the file, `failed` gets that reason
// later, from this thread's event loop.
QString OpenWithDefaultApp(const QString& path, OpenFailed failed);

// What the user is told when the opener ended with this exit status.
QString OpenerFailureText(const QString& path, int exitCode);

}  // namespace vkz::shell
