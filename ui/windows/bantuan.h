#pragma once
// The user-manual window, formPedoman. The main window stays usable beside
// it.
#include <QStringList>
#include <QWidget>

class QLabel;
class QPushButton;

namespace vkz::ui {

class DragMemo;

class TformPedoman : public QWidget {
  Q_OBJECT

 public:
  TformPedoman();

  static constexpr QSize kClientSize{339, 327};

  // The manual's text, line by line.
  static QStringList ManualLines();

  QLabel* Image1 = nullptr;
  QLabel* Image2 = nullptr;
  DragMemo* Memo1 = nullptr;
  QPushButton* BitBtn1 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace vkz::ui
