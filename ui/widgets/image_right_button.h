#pragma once
// A flat button whose image stands to the right of its caption, the two
// centred together.
#include <QToolButton>

namespace vkz::ui {

class ImageRightButton : public QToolButton {
  Q_OBJECT

 public:
  explicit ImageRightButton(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace vkz::ui
