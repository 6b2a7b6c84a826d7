// The editor's entry point: one instance per user, the start-up chain to the home window,
// the crash handler around the event loop, and the orderly shut-down after it.
//
//   cantiva [--screenshot DIR] [--quit-at-home]
//
// With --screenshot the home window is saved as DIR/home.png once shown, and the program
// leaves through its normal exit; when another instance keeps it from starting it says so and
// exits with a failure. With --quit-at-home it leaves once the home window shows.
#include <QString>
#include <cstdlib>
#include <memory>

#include "crash_handler/crash_handler.h"
#include "font_aliases.h"
#include "util/path_utils.h"
#include "view/shell/application_shut_down.h"
#include "view/shell/cantiva_application.h"
#include "view/shell/home_screenshot.h"
#include "view/shell/quit_at_home.h"

int main(int argc, char** argv) {
  // Before the first text is laid out: Chinese texts use the program's own font aliases.
  const QString font_error = cantiva::fonts::InstallFontAliases();
  int status = 0;
  {
    cantiva::CantivaApplication app(argc, argv);
    if (!font_error.isEmpty()) qWarning("%s", qPrintable(font_error));
    const QString folder =
        cantiva::HomeScreenshot::FolderFromArguments(QCoreApplication::arguments());
    if (app.InitCantiva(argc, argv)) {
      const QByteArray dump_dir =
          cantiva::PathUtils::getMiniDumpPathByPlatform(cantiva::kCrashDumpFolder).toUtf8();
      crash_handler::Install(dump_dir.constData(),
                             &cantiva::CantivaApplication::MinidumpCallbackForMac, nullptr);
      std::unique_ptr<cantiva::HomeScreenshot> screenshot;
      if (!folder.isEmpty()) screenshot = std::make_unique<cantiva::HomeScreenshot>(folder);
      std::unique_ptr<cantiva::QuitAtHome> quit_at_home;
      if (cantiva::QuitAtHome::Requested(QCoreApplication::arguments())) {
        quit_at_home = std::make_unique<cantiva::QuitAtHome>();
      }
      status = app.exec();
      crash_handler::Uninstall();
    } else if (!folder.isEmpty()) {
      // Whoever asked for the shots learns that none were taken, and why.
      qCritical("%s", cantiva::HomeScreenshot::kRefusedReason);
      status = EXIT_FAILURE;
    }
    cantiva::ShutDownApplication();
  }
  return status;
}
