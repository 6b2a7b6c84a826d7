// The newcomer tests run inside the program's own application object, one program start per
// process, and the program reads the synthesis service's address when it is loaded. So this
// program, run as ctest or a developer runs it, starts the two local services on the local
// world for each selected test and runs that test in a child of its own pointed at them, as
// scripts/run.sh runs the editor; the child (or a listing of the tests) runs the tests proper.
#include <QCoreApplication>
#include <QStringList>
#include <cstdlib>
#include <memory>

#include "test_environment.h"
#include "test_runner.h"
#include "view/shell/cantiva_application.h"
#include "world_services.h"

namespace {

bool RunsTheTestsProper(int argc, char** argv) {
  if (qEnvironmentVariableIsSet(cantiva::test::kWorldDirVariable)) return true;
  for (int i = 1; i < argc; ++i) {
    if (QByteArray(argv[i]) == "--gtest_list_tests") return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (RunsTheTestsProper(argc, argv)) {
    return cantiva::test::RunAllTests(argc, argv, [](int& count, char** vector) {
      return std::make_unique<cantiva::CantivaApplication>(count, vector);
    });
  }
  // The world and the services' logs live in private folders of this run.
  const auto sandbox = cantiva::test::TestEnvironment::Create();
  if (!sandbox) return EXIT_FAILURE;
  QCoreApplication application(argc, argv);
  return cantiva::test::RunEachTestAgainstFreshServices(QCoreApplication::applicationFilePath(),
                                                        application.arguments().mid(1));
}
