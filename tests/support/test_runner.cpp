#include "test_runner.h"

#include <glog/logging.h>
#include <gtest/gtest.h>

#include <QThreadPool>
#include <cstdlib>

#include "font_aliases.h"
#include "test_environment.h"
#include "util/single_instance.h"

// Default options of the sanitizer runtimes (an ASAN_OPTIONS, LSAN_OPTIONS or TSAN_OPTIONS
// variable still adds to them): leaks are reported, and suppressions cover third-party
// libraries only.
extern "C" const char* __asan_default_options() { return "detect_leaks=1"; }
extern "C" const char* __lsan_default_options() {
  return "suppressions=" CANTIVA_SANITIZER_DIR "/lsan.supp:print_suppressions=0";
}
extern "C" const char* __tsan_default_options() {
  // die_after_fork=0: tests start child processes (QProcess) from a threaded process.
  return "halt_on_error=1:second_deadlock_stack=1:die_after_fork=0:"
         "suppressions=" CANTIVA_SANITIZER_DIR "/tsan.supp";
}

namespace cantiva::test {

int RunAllTests(int argc, char** argv, const ApplicationFactory& make_application) {
  // Child processes the tests start (the local services, the tools) run with the same
  // options, unless the caller set their own.
  setenv("ASAN_OPTIONS", __asan_default_options(), 0);
  setenv("LSAN_OPTIONS", __lsan_default_options(), 0);
  setenv("TSAN_OPTIONS", __tsan_default_options(), 0);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Log lines go to the standard error stream only; no test writes a log file.
  FLAGS_logtostderr = true;
  google::InitGoogleLogging(argv[0]);
  const auto sandbox = TestEnvironment::Create();
  if (!sandbox) {
    fprintf(stderr, "cannot create the private test folders\n");
    return EXIT_FAILURE;
  }
  // Texts lay out with the program's own fonts, as in the application.
  if (const QString error = fonts::InstallFontAliases(); !error.isEmpty()) {
    fprintf(stderr, "%s\n", qPrintable(error));
    return EXIT_FAILURE;
  }
  std::unique_ptr<QApplication> app;
  if (make_application) {
    app = make_application(argc, argv);
  } else {
    app = std::make_unique<QApplication>(argc, argv);
    QCoreApplication::setOrganizationName("CantivaTests");
    QCoreApplication::setApplicationName("cantiva-tests");
  }
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  // The same order as the application's shut-down: pool tasks end, then the single
  // instances go, before the application object does.
  QThreadPool::globalInstance()->waitForDone();
  QCoreApplication::sendPostedEvents();
  DestroySingleInstances();
  return result;
}

}  // namespace cantiva::test
