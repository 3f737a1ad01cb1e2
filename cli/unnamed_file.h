#pragma once
// A file with no name, for what arrives on standard input: the runs need a
// regular file with a size, and one that can be read again from its start.
// Created as an anonymous file (O_TMPFILE) in $TMPDIR or /tmp; where the file
// system has none, a named one removed a moment after its creation.
#include <memory>
#include <string>

#include "archive/file_system.h"

namespace vkz::cli {

std::string TemporaryFolder();

// `what` names what the file was to hold, in the refusal ("Arsip dari
// masukan standar").
[[noreturn]] void ThrowCannotHold(const std::string& what, const std::string& folder, int error);

// A descriptor open for reading and writing; refuses as ThrowCannotHold does.
int CreateUnnamedFile(const std::string& what);

// A reader of `fd` from offset 0 by position, so that it can be opened again
// and the descriptor is never moved. `path` names it in messages.
std::unique_ptr<InputFile> ReaderFromStart(int fd, const std::string& path);

// What the file is now; a folder given as standard input counts as neither
// file nor folder.
FileInfo InfoOfUnnamed(int fd, const std::string& path);

}  // namespace vkz::cli
