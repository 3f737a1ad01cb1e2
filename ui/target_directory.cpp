#include "ui/target_directory.h"

#include "ui/fonts.h"

namespace vkz::ui {

// The window only; its folder tree, buttons and handlers are added with the
// extraction command.
TtargetDirectory::TtargetDirectory() {
  setObjectName(QStringLiteral("targetDirectory"));
  setWindowTitle(QStringLiteral("Pilih Direktori"));
  // A resizable border, no title-bar buttons and no system menu.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFont(WindowFont());
  resize(kOuterSize);
}

}  // namespace vkz::ui
