/*
 * Gives the process an X display by way of environment variables, which Qt reads when the
 * application object is built. Open keeps a DISPLAY that is already set; otherwise it tries
 * display numbers in turn and names the first whose Xvfb socket appears. The destructor ends that
 * server, so the object must outlive the windows drawn on it.
 */
#include "own_x_display.h"

#include <QFileInfo>
#include <QThread>

namespace cantiva::bench {

namespace {

constexpr int kFirstDisplay = 60;
constexpr int kLastDisplay = 69;
constexpr char kScreen[] = "1920x1080x24";
// How long the server is given to open its socket, in steps of kPollMs.
constexpr int kStartPolls = 100;
// 100 polls of 50 ms give each display number about 5 seconds.
constexpr int kPollMs = 50;

QString SocketOf(int display) { return QStringLiteral("/tmp/.X11-unix/X%1").arg(display); }

}  // namespace

OwnXDisplay::~OwnXDisplay() {
  if (server_.state() == QProcess::NotRunning) return;
  server_.terminate();
  if (!server_.waitForFinished()) server_.kill();
}

QString OwnXDisplay::Open() {
  qputenv("QT_QPA_PLATFORM", "xcb");
  if (!qEnvironmentVariableIsEmpty("DISPLAY")) return QString();
  for (int display = kFirstDisplay; display <= kLastDisplay; ++display) {
    // The socket file alone marks a number as taken: if X60 exists, :61 is tried next.
    if (QFileInfo::exists(SocketOf(display))) continue;
    const QString name = QStringLiteral(":%1").arg(display);
    server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server_.start(QStringLiteral("Xvfb"), {name, QStringLiteral("-screen"), QStringLiteral("0"),
                                           QString::fromLatin1(kScreen),
                                           QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!server_.waitForStarted()) return QStringLiteral("Xvfb did not start");
    for (int poll = 0; poll < kStartPolls && server_.state() == QProcess::Running; ++poll) {
      if (QFileInfo::exists(SocketOf(display))) {
        // Set only once the socket exists, so that a client does not connect too early.
        qputenv("DISPLAY", name.toLatin1());
        return QString();
      }
      QThread::msleep(kPollMs);
    }
    // One QProcess serves all attempts, and it must have finished before start can run again for
    // the next number.
    server_.kill();
    server_.waitForFinished();
  }
  return QStringLiteral("no free X display from :60 to :69");
}

}  // namespace cantiva::bench
