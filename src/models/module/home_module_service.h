#pragma once

#include <QObject>
#include <QString>

namespace cantiva {

// The signal bus of the home page.
class HomeModuleService : public QObject {
  Q_OBJECT

 public:
  static HomeModuleService* instance();

 signals:
  // End of start-up: the home-page manager creates the audio engine and shows the window.
  void SnShowHomePageByHomeService();
  // The operating system asked the program to open a file.
  void SnOpenProgramWorkPath(const QString& path);
  // The user signed out from the home page.
  void SnUserEventLogoutByHomeService();
  // The account service refused the user's login as blocked.
  void SnUserEventAtBlackListByHomeService();
  void SnUserEventLoginByHomeService();
  // The user's avatar image is available locally.
  void SnUserTunevaleAvatarImgUpdateByHomeService();
};

}  // namespace cantiva
