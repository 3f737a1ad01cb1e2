#pragma once
// The width a folder-list column starts with: its designed width in
// characters, and never less than its widest text needs.
#include "platform/shell/folder_columns.h"

class QAbstractItemView;

namespace vkz::browser {

// A file's size is shown whole up to the largest total a run takes (1 GiB);
// a cut size reads as another number.
int ColumnWidth(const shell::ColumnHeading& heading, const QAbstractItemView& view);

}  // namespace vkz::browser
