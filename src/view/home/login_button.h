#pragma once

#include <QPixmap>
#include <QPushButton>

class QHBoxLayout;
class QLabel;

namespace cantiva {

class AvatarIcon;

// The account button of the home window: signed out the default avatar and "点击登录账户",
// signed in the user's round avatar and name, with a logout icon while the mouse is over it.
// A click is a login request; a left press on the logout icon is SnLogoutClickedByLoginBt()
// and no click. The sign-in state is read from UserAccount at each refresh.
class LoginButton : public QPushButton {
  Q_OBJECT

 public:
  static constexpr int kMaxNameWidth = 97;
  static constexpr int kHeight = 50;

  explicit LoginButton(QWidget* parent = nullptr);

  void SetOnline();
  void SetOffLine();
  void UpdateStatView();
  void UpdateHeadImg();

 signals:
  void SnLogoutClickedByLoginBt();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  // |text| as it fits kMaxNameWidth in the name label's font.
  QString FittedName(const QString& text) const;
  void SetContainerSize(int width);

  QHBoxLayout* row_;
  AvatarIcon* avatarLabel;
  QPixmap defaultAvatar;
  QLabel* logoutLabel;
  QPixmap logout_pixmap_;
  QLabel* nameLabel;
  const QString prompt_;
};

}  // namespace cantiva
