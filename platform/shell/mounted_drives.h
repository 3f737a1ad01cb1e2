#pragma once
// The "drives": "/" and every other mounted local volume.
#include <QString>
#include <QStringList>

namespace vkz::shell {

// Mount points of real, block-device file systems in a mounts table (the
// format of /proc/self/mounts), "/" first, each once. Pseudo file systems
// (proc, sysfs, tmpfs, cgroup, overlay, ...) and network mounts are left out.
QStringList LocalMountPoints(const QString& mountsTable);

// The drives of this machine: the mount points above that are ready folders.
QStringList MountedDrives();

}  // namespace vkz::shell
