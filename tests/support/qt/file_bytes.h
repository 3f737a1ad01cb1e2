#pragma once
// Whole files by the toolkit's path names, or by a path's own bytes where a
// name need not be UTF-8; over the plain helpers, so a file that cannot be
// written or read throws there too.
#include <QByteArray>
#include <QString>

namespace vkz::test {

void WriteFile(const QString& path, const QByteArray& bytes);
// A file of `size` bytes.
void WriteFile(const QString& path, qint64 size);
QByteArray ReadFile(const QString& path);

void WriteFile(const QByteArray& path, const QByteArray& bytes);
QByteArray ReadFile(const QByteArray& path);

}  // namespace vkz::test
