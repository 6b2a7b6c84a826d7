#pragma once

#include <QObject>
#include <QString>

namespace cantiva {

class HomeWidget;

// For "cantiva --screenshot DIR": once the home window shows and both its works lists have
// reported their counts, saves it as DIR/home.png and leaves the program through the home
// window's own exit sequence.
class HomeScreenshot : public QObject {
  Q_OBJECT

 public:
  static constexpr char kOption[] = "--screenshot";
  static constexpr char kFileName[] = "home.png";

  // The folder after the option in |arguments|, or an empty text.
  static QString FolderFromArguments(const QStringList& arguments);

  explicit HomeScreenshot(QString folder);

 private:
  void Shoot();
  void Save(HomeWidget* home);

  QString folder_;
};

}  // namespace cantiva
