#pragma once
// The About window, Tentang. While it is shown the main window takes no input.
#include <QWidget>

class QLabel;
class QPushButton;

namespace vkz::ui {

class TTentang : public QWidget {
  Q_OBJECT

 public:
  explicit TTentang(QWidget* mainWindow);

  static constexpr QSize kClientSize{395, 177};

  QLabel* logoVorkel = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label8 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* Label7 = nullptr;
  QPushButton* tutupOK = nullptr;

 public slots:
  void tutupOKClick();
};

}  // namespace vkz::ui
