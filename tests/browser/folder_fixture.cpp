/*
 * Each fixture gets a fresh folder under the home folder. Its methods build folders and files
 * there and give their shell id lists, and QTemporaryDir removes the tree when the fixture goes.
 */
#include "tests/browser/folder_fixture.h"

#include "platform/shell/shell_folder.h"

#include <QDir>
#include <QFile>

namespace vkz::test {

FolderFixture::FolderFixture() : dir_(QDir::homePath() + QStringLiteral("/tree-XXXXXX")) {}

shell::ItemIdList FolderFixture::id() const { return shell::IdListFromPath(path()); }
shell::ItemIdList FolderFixture::idOf(const QString& name) const { return shell::IdListFromPath(pathOf(name)); }

// mkpath makes every missing parent, so a name like "sub05/inner" takes one call.
void FolderFixture::makeFolder(const QString& name) const { QDir(path()).mkpath(name); }

void FolderFixture::makeFile(const QString& name, qint64 size) const {
  QFile file(pathOf(name));
  if (file.open(QIODevice::WriteOnly)) file.write(QByteArray(size, 'x'));
}

}  // namespace vkz::test
