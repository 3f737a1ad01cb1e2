/*
 * Makes a QTemporaryDir with the template tree-XXXXXX under the current home and builds files and
 * folders in it for one test. Item ids are taken from its paths through IdListFromPath.
 */
#include "support/qt/folder_fixture.h"

#include "platform/shell/file_names.h"
#include "platform/shell/shell_folder.h"
#include "support/qt/test_home.h"

#include <fcntl.h>
#include <unistd.h>
#include <QDir>
#include <QFile>

namespace vkz::test {

FolderFixture::FolderFixture() : dir_(QDir::homePath() + QStringLiteral("/tree-XXXXXX")) {}

// RemoveTree runs in the destructor body, before the QTemporaryDir member is destroyed.
FolderFixture::~FolderFixture() { RemoveTree(dir_.path()); }

shell::ItemIdList FolderFixture::id() const { return shell::IdListFromPath(path()); }
shell::ItemIdList FolderFixture::idOf(const QString& name) const { return shell::IdListFromPath(pathOf(name)); }

void FolderFixture::makeFolder(const QString& name) const { QDir(path()).mkpath(name); }

void FolderFixture::makeFile(const QString& name, qint64 size) const {
  QFile file(pathOf(name));
  // A file that cannot be opened is skipped without a word; size 0 gives an empty file.
  if (file.open(QIODevice::WriteOnly)) file.write(QByteArray(size, 'x'));
}

QString FolderFixture::makeRawFile(const QByteArray& name, qint64 size) const {
  const QByteArray path = QFile::encodeName(dir_.path()) + '/' + name;
  // POSIX open takes the name's bytes as they are, with no Qt name conversion; the count written
  // is not checked.
  const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) {
    const QByteArray bytes(size, 'x');
    [[maybe_unused]] const ssize_t written = ::write(fd, bytes.constData(), size_t(bytes.size()));
    ::close(fd);
  }
  return shell::DecodeFileName(name);
}

}  // namespace vkz::test
