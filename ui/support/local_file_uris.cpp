/*
 * Reads a text/uri-list line by line. It keeps the path of each local file URI, decoded from
 * percent-encoding into raw bytes, and counts every other entry.
 */
#include "ui/support/local_file_uris.h"

namespace vkz::ui {
namespace {

// The path of a file URI, still percent-encoded, or nothing.
std::optional<QByteArray> EncodedLocalPath(const QByteArray& uri) {
  if (uri.size() < 5 || qstrnicmp(uri.constData(), "file:", 5) != 0) return std::nullopt;
  QByteArray rest = uri.mid(5);
  if (rest.startsWith("//")) {
    const qsizetype pathStart = rest.indexOf('/', 2);
    if (pathStart < 0) return std::nullopt;
    const QByteArray host = rest.mid(2, pathStart - 2);
    if (!host.isEmpty() && host.compare("localhost", Qt::CaseInsensitive) != 0) return std::nullopt;
    rest = rest.mid(pathStart);
  }
  // A query or fragment names no file.
  if (!rest.startsWith('/') || rest.contains('?') || rest.contains('#')) return std::nullopt;
  return rest;
}

}  // namespace

std::optional<LocalFiles> LocalFilePaths(const QByteArray& uriList) {
  LocalFiles files;
  for (QByteArray line : uriList.split('\n')) {
    if (line.endsWith('\r')) line.chop(1);
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith('#')) continue;
    const std::optional<QByteArray> encoded = EncodedLocalPath(line);
    if (encoded) {
      files.paths.append(QByteArray::fromPercentEncoding(*encoded));
    } else {
      ++files.others;
    }
  }
  // A list whose entries are all of other kinds still yields nothing.
  if (files.paths.isEmpty()) return std::nullopt;
  return files;
}

}  // namespace vkz::ui
