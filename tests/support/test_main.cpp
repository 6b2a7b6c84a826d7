// Shared main of every test program: each process gets private temporary, home and XDG
// folders (the single-instance lock and the settings live there) and one offscreen Qt
// application object.
#include <glog/logging.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QThreadPool>
#include <cstdlib>

#include "test_environment.h"
#include "util/single_instance.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Log lines go to the standard error stream only; no test writes a log file.
  FLAGS_logtostderr = true;
  google::InitGoogleLogging(argv[0]);
  const auto sandbox = cantiva::test::TestEnvironment::Create();
  if (!sandbox) {
    fprintf(stderr, "cannot create the private test folders\n");
    return EXIT_FAILURE;
  }
  QApplication app(argc, argv);
  QCoreApplication::setOrganizationName("CantivaTests");
  QCoreApplication::setApplicationName("cantiva-tests");
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  // The same order as the application's shut-down: pool tasks end, then the single
  // instances go, before the application object does.
  QThreadPool::globalInstance()->waitForDone();
  QCoreApplication::sendPostedEvents();
  cantiva::DestroySingleInstances();
  return result;
}
