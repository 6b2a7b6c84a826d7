#pragma once

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <memory>

#include "view/home/home_widget_contract.h"

namespace cantiva {

class LoginButton;
class HomeWorksWidget;

// The home window, the first window the user sees; closing it ends the program through the
// analytics exit handshake.
class HomeWidget : public QWidget, public HomeWidgetContract::ViewInterface {
  Q_OBJECT

 public:
  static constexpr int kWidth = 890;
  static constexpr int kHeight = 532;

  explicit HomeWidget(QWidget* parent = nullptr);
  ~HomeWidget() override;

  void InitView() override;
  void InitData() override {}
  void InitHomeView();

  // The exit sequence without a close event.
  void ImmExit();

 public slots:
  void ExitSensorSuccess();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildForm();
  // Puts the recent and template works lists into the content area.
  void InitWorksView();
  void StartExit();

  std::unique_ptr<HomeWidgetPresenter> presenter_;
  QFrame* home_frame_ = nullptr;
  QLabel* app_name_logo_lb_ = nullptr;
  QLabel* logo_img_ = nullptr;
  QPushButton* jump_cantiva_ = nullptr;
  LoginButton* login_btn_ = nullptr;
  QWidget* home_content_parent_layout_ = nullptr;
  HomeWorksWidget* works_widget_ = nullptr;
  // Set while the window hands over to the editor window; a close then ends nothing.
  bool isJumping = false;
};

}  // namespace cantiva
