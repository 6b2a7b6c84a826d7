// Shared main of every test program: each process gets private temporary, home and XDG
// folders (the single-instance lock and the settings live there) and one offscreen Qt
// application object. A program that needs its own application object defines main itself
// and calls RunAllTests with a factory.
#include "test_runner.h"

int main(int argc, char** argv) { return cantiva::test::RunAllTests(argc, argv); }
