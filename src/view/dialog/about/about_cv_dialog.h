#pragma once

#include <QDialog>

namespace cantiva {

// The product's logo, version and build, its free-software licence notice, with links to the user
// agreement and the privacy policy; a link opens its page in the browser and closes the dialog. The
// key 1 (not its auto-repeat) switches the peak limiter on for the following starts. Not modal;
// deleted when closed.
class AboutCvDialog : public QDialog {
  Q_OBJECT

 public:
  explicit AboutCvDialog(QWidget* parent = nullptr);

 public slots:
  void onBt1Click();
  void onBt2Click();
  void onBt3Click();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace cantiva
