// Shared main of every test program: each process gets private temporary, home and XDG
// folders (the single-instance lock and the settings live there) and one offscreen Qt
// application object.
#include <glog/logging.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "font_aliases.h"
#include "test_environment.h"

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
  // Texts lay out with the program's own fonts, as in the application.
  if (const QString error = cantiva::fonts::InstallFontAliases(); !error.isEmpty()) {
    fprintf(stderr, "%s\n", qPrintable(error));
    return EXIT_FAILURE;
  }
  QApplication app(argc, argv);
  QCoreApplication::setOrganizationName("CantivaTests");
  QCoreApplication::setApplicationName("cantiva-tests");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
