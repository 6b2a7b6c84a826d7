// The shell's tests run inside the program's own application object, as the program does.
#include <memory>

#include "test_runner.h"
#include "view/shell/cantiva_application.h"

int main(int argc, char** argv) {
  return cantiva::test::RunAllTests(argc, argv, [](int& count, char** vector) {
    return std::make_unique<cantiva::CantivaApplication>(count, vector);
  });
}
