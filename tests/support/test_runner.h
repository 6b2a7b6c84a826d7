#pragma once

#include <QApplication>
#include <functional>
#include <memory>

namespace cantiva::test {

// Makes the test program's application object from the (adjusted) argument count and vector.
using ApplicationFactory = std::function<std::unique_ptr<QApplication>(int& argc, char** argv)>;

// The body of every test program's main: private temporary, home and XDG folders, the font
// aliases, the application object that |make_application| builds (a plain QApplication by
// default), all tests, then the shut-down order of the program (pool tasks, single
// instances) before the application object goes. Returns the exit status.
int RunAllTests(int argc, char** argv, const ApplicationFactory& make_application = {});

}  // namespace cantiva::test
