#include "platform/shell/mounted_drives.h"

#include <QFile>
#include <QFileInfo>

namespace vkz::shell {
namespace {

// The mounts table writes blanks, tabs, newlines and backslashes in paths as
// three-digit octal escapes.
QString Unescape(const QString& field) {
  QByteArray raw = field.toLocal8Bit();
  QByteArray out;
  for (int i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\\' && i + 3 < raw.size()) {
      bool ok = false;
      const int code = raw.mid(i + 1, 3).toInt(&ok, 8);
      if (ok) {
        out.append(static_cast<char>(code));
        i += 3;
        continue;
      }
    }
    out.append(raw[i]);
  }
  return QString::fromLocal8Bit(out);
}

bool IsLocalVolume(const QString& device, const QString& type) {
  // Loop-mounted package images are read-only system parts, not volumes.
  return device.startsWith(QLatin1String("/dev/")) && type != QLatin1String("squashfs");
}

}  // namespace

QStringList LocalMountPoints(const QString& mountsTable) {
  QStringList points{QStringLiteral("/")};
  for (const QString& line : mountsTable.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (fields.size() < 3 || !IsLocalVolume(fields[0], fields[2])) continue;
    const QString point = Unescape(fields[1]);
    if (!points.contains(point)) points.append(point);
  }
  return points;
}

QStringList MountedDrives() {
  QFile table(QStringLiteral("/proc/self/mounts"));
  QString text;
  // A sequential /proc file reports size 0, so it is read to its end.
  if (table.open(QIODevice::ReadOnly)) text = QString::fromLocal8Bit(table.readAll());
  QStringList drives;
  for (const QString& point : LocalMountPoints(text)) {
    // Containers bind single files (/etc/hosts) from block devices too.
    const QFileInfo info(point);
    if (info.isDir() && info.isExecutable()) drives.append(point);
  }
  return drives;
}

}  // namespace vkz::shell
