#pragma once
// The paths of a dropped text/uri-list, read from its bytes: a path is kept
// as the bytes it percent-encodes, which need not be UTF-8 (the toolkit's
// URL class would turn such bytes into replacement characters).
#include <QByteArray>
#include <QList>
#include <optional>

namespace vkz::ui {

struct LocalFiles {
  QList<QByteArray> paths;
  int others = 0;  // entries that are not local files
};

// The local files a uri-list names, in its order ("file:" with no host or
// "localhost"), and how many of its entries are something else; nothing
// when it names no local file.
std::optional<LocalFiles> LocalFilePaths(const QByteArray& uriList);

}  // namespace vkz::ui
