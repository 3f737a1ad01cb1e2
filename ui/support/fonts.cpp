#include "ui/support/fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>

namespace vkz::ui {
namespace {

const QString kTahoma = QStringLiteral("Tahoma");
const QString kTrebuchet = QStringLiteral("Trebuchet MS");

// A free face with Tahoma's metrics, from the Debian package fonts-wine,
// which does not register it with fontconfig.
const char* const kTahomaFiles[] = {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"};

void AddTahomaWhereMissing() {
  if (QFontDatabase::hasFamily(kTahoma)) return;
  for (const char* file : kTahomaFiles) {
    if (QFile::exists(QString::fromLatin1(file))) QFontDatabase::addApplicationFont(QString::fromLatin1(file));
  }
}

}  // namespace

void InstallFonts() {
  AddTahomaWhereMissing();
  // Without the Tahoma face, the narrowest common sans faces keep the texts
  // inside their designed room.
  QFont::insertSubstitutions(kTahoma, {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
}

QFont WindowFont() {
  QFont font(kTahoma);
  font.setPixelSize(11);
  return font;
}

QFont TitleFont(int pixelHeight, bool bold) {
  QFont font;
  // Without Trebuchet MS, regular text takes Tahoma, which keeps the manual's
  // lines within their box. The substitute Tahoma's bold face is drawn no
  // heavier than its regular one at large sizes, so bold text takes
  // Liberation Sans.
  const QString fallback = bold ? QStringLiteral("Liberation Sans") : kTahoma;
  font.setFamilies({kTrebuchet, fallback, QStringLiteral("DejaVu Sans")});
  font.setPixelSize(pixelHeight);
  font.setBold(bold);
  return font;
}

}  // namespace vkz::ui
