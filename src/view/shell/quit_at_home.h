#pragma once

#include <QObject>
#include <QStringList>

namespace cantiva {

// For "cantiva --quit-at-home": once the home window shows, the program prints "home window
// shown at <n> ns" (n on the monotonic clock) to its standard output and leaves through its
// normal exit as soon as the event loop is idle, so that start-up to the home window can be
// measured from outside.
class QuitAtHome : public QObject {
  Q_OBJECT

 public:
  static constexpr char kOption[] = "--quit-at-home";

  static bool Requested(const QStringList& arguments);

  QuitAtHome();

 private:
  static void ReportAndQuit();
};

}  // namespace cantiva
