#pragma once
// The trash, laid out as the desktop's file managers keep it: a folder
// "files" with the trashed items and a folder "info" with where each came
// from and when. Items on the home folder's volume go to the home trash;
// items on another volume go to that volume's own trash.
#include <QString>

namespace vkz::shell {

// Moves a file or folder (a link as itself) to the trash; empty on success,
// otherwise the text that says why it could not.
QString MoveToTrash(const QString& path);

}  // namespace vkz::shell
