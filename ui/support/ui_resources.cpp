#include "ui/support/ui_resources.h"

#include <QFile>

// Q_INIT_RESOURCE must be used outside a namespace. The resources live in a
// static library, whose initialisers the linker would otherwise drop.
static void InitVorkelResources() { Q_INIT_RESOURCE(vorkel); }

namespace vkz::ui {
namespace {

QString Path(const QString& name) { return QStringLiteral(":/vorkel/") + name; }

}  // namespace

void InitResources() { InitVorkelResources(); }

QPixmap ResourcePixmap(const QString& name) { return QPixmap(Path(name), "PNG"); }

QByteArray ResourceBytes(const QString& name) {
  QFile file(Path(name));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

}  // namespace vkz::ui
