#pragma once
// The target-folder dialog, targetDirectory: the user picks the folder that
// archives are extracted into.
#include <QWidget>

namespace vkz::ui {

class TtargetDirectory : public QWidget {
  Q_OBJECT

 public:
  TtargetDirectory();

  // The outer size as designed; the frame belongs to the window manager.
  static constexpr QSize kOuterSize{257, 359};
};

}  // namespace vkz::ui
