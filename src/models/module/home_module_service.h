#pragma once

#include <QObject>

namespace cantiva {

// The signal bus of the home page.
class HomeModuleService : public QObject {
  Q_OBJECT

 public:
  static HomeModuleService* instance();

  HomeModuleService();

 signals:
  // The user's avatar image is available locally.
  void SnUserTunevaleAvatarImgUpdateByHomeService();
  // The user signed out from the home page.
  void SnUserEventLogoutByHomeService();
  // The account service refused the user's login as blocked.
  void SnUserEventAtBlackListByHomeService();
};

}  // namespace cantiva
