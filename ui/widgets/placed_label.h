#pragma once
#include <QLabel>

namespace vkz::ui {

// A label at a designed position, as wide and high as its text.
inline QLabel* PlacedLabel(QWidget* parent, const char* name, const QString& text, QPoint at) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->move(at);
  label->adjustSize();
  return label;
}

}  // namespace vkz::ui
