#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace cantiva {

class HomeWidget;

// For "cantiva --screenshot DIR": once the home window shows and both its works lists have
// reported their counts, saves it as DIR/home.png, then opens the editor window on a new work
// as the home page would, saves it as DIR/editor.png once the work is open and leaves the
// program through the editor window's exit sequence.
class HomeScreenshot : public QObject {
  Q_OBJECT

 public:
  static constexpr char kOption[] = "--screenshot";
  static constexpr char kFileName[] = "home.png";
  static constexpr char kEditorFileName[] = "editor.png";
  // Said when another instance keeps the program from starting, so nothing can be saved.
  static constexpr char kRefusedReason[] =
      "--screenshot: another instance of the program is running; no screenshot was saved";

  // The folder after the option in |arguments|, or an empty text.
  static QString FolderFromArguments(const QStringList& arguments);

  explicit HomeScreenshot(QString folder);

 private:
  void Shoot();
  // Saves the home window, then the editor.
  void Save(HomeWidget* home);
  // Saves the editor once it shows its open work (or gives up), then closes it.
  void ShootEditor(QWidget* editor);

  QString folder_;
};

}  // namespace cantiva
