/*
 * Qt-typed overloads over the plain file helpers: QString paths become bytes through
 * QFile::encodeName, byte paths become std::string, so every call ends in the std::string versions
 * and throws as they do.
 */
#include "support/qt/file_bytes.h"

#include <QFile>

#include "support/file_bytes.h"

namespace vkz::test {

void WriteFile(const QByteArray& path, const QByteArray& bytes) { WriteFile(path.toStdString(), bytes.toStdString()); }

QByteArray ReadFile(const QByteArray& path) { return QByteArray::fromStdString(ReadFile(path.toStdString())); }

void WriteFile(const QString& path, const QByteArray& bytes) { WriteFile(QFile::encodeName(path), bytes); }

void WriteFile(const QString& path, qint64 size) { WriteFile(path, QByteArray(size, 'x')); }

QByteArray ReadFile(const QString& path) { return ReadFile(QFile::encodeName(path)); }

}  // namespace vkz::test
