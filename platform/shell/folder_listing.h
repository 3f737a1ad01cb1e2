#pragma once
// Reading a file-system folder's entries.
#include "platform/shell/item_id.h"

#include <QString>
#include <optional>
#include <vector>

namespace vkz::shell {

// What an enumeration returns, as the shell's flags: the set's bits times 32.
enum EnumFlag : unsigned {
  kEnumFolders = 32,
  kEnumNonFolders = 64,
  kEnumHidden = 128,
};

// Hidden entries are those whose name begins with '.'.
bool IsHiddenName(const QString& name);

// The entries of a folder as Entry elements with their folder hint; none when
// the folder cannot be read. Only entries of symbolic links and of unknown
// type cost a stat.
std::optional<std::vector<IdElement>> ListFolder(const QString& path, unsigned enumFlags);

// Whether the folder holds a sub-folder that is not hidden; stops at the first.
bool HasVisibleSubfolder(const QString& path);

}  // namespace vkz::shell
