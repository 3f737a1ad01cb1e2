#pragma once
// The paths of a dropped text/uri-list, read from its bytes: a path is kept
// as the bytes it percent-encodes, which need not be UTF-8 (the toolkit's
// URL class would turn such bytes into replacement characters).
#include <QByteArray>
#include <QList>
#include <optional>

namespace vkz::ui {

// The local files a uri-list names, in its order; nothing when it names no
// file or any of its entries is not a local file ("file:" with no host or
// "localhost").
std::optional<QList<QByteArray>> LocalFilePaths(const QByteArray& uriList);

}  // namespace vkz::ui
