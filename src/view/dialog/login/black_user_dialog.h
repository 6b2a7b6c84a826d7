#pragma once

#include <QDialog>

class QPushButton;

namespace cantiva {

// Tells a user whose account the account service has blocked that the account is closed;
// "确定" accepts.
class BlackUserDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr QSize kSize{400, 361};

  explicit BlackUserDialog(QWidget* parent = nullptr);

 public slots:
  void onPost();

 private:
  QPushButton* post_bt_ = nullptr;
};

}  // namespace cantiva
