// "cantiva song.mela3", as a desktop's "open with" starts the program on Linux and Windows:
// the start stages hand the project to the home window's open path, as a file-open event does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTimer>
#include <memory>
#include <vector>

#include "app_launcher.h"
#include "models/module/home_module_service.h"
#include "test_runner.h"
#include "view/home/home_widget.h"
#include "view/shell/application_shut_down.h"
#include "view/shell/cantiva_application.h"

namespace cantiva {
namespace {

QString ProjectPath() { return QDir(QDir::tempPath()).filePath("song.mela3"); }

HomeWidget* ShownHomeWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* home = qobject_cast<HomeWidget*>(widget);
    if (home != nullptr && home->isVisible()) return home;
  }
  return nullptr;
}

TEST(OpenArgumentTest, TheProjectOnTheCommandLineTakesTheFileOpenPath) {
  auto* app = qobject_cast<CantivaApplication*>(QCoreApplication::instance());
  ASSERT_NE(app, nullptr);
  QFile project(ProjectPath());
  ASSERT_TRUE(project.open(QIODevice::WriteOnly));
  project.write("project");
  project.close();
  QSignalSpy opened(HomeModuleService::instance(), &HomeModuleService::SnOpenProgramWorkPath);
  QObject observer;
  bool home_listening = false;
  QObject::connect(HomeModuleService::instance(), &HomeModuleService::SnOpenProgramWorkPath,
                   &observer, [&] { home_listening = ShownHomeWindow() != nullptr; });

  ASSERT_TRUE(app->InitCantiva(0, nullptr));
  ASSERT_TRUE(test::WaitUntil([] { return ShownHomeWindow() != nullptr; }));
  QCoreApplication::processEvents();
  ASSERT_EQ(opened.count(), 1);
  EXPECT_EQ(opened.at(0).at(0).toString(), ProjectPath());
  EXPECT_TRUE(home_listening);

  QTimer::singleShot(0, ShownHomeWindow(), &HomeWidget::ImmExit);
  EXPECT_EQ(QApplication::exec(), 0);
  ShutDownApplication();
}

}  // namespace
}  // namespace cantiva

int main(int argc, char** argv) {
  qputenv("CANTIVA_VIRTUAL_AUDIO", "1");
  qputenv("CANTIVA_ANALYTICS_HOST", "http://127.0.0.1:9");
  return cantiva::test::RunAllTests(argc, argv, [](int& count, char** vector) {
    // The program's own name, the project, then the test runner's options: the application
    // keeps a reference to the count, so both live as long as the process.
    static std::vector<char*> arguments;
    static QByteArray project;
    static int argument_count = 0;
    project = QFile::encodeName(cantiva::ProjectPath());
    arguments.assign(vector, vector + count);
    arguments.insert(arguments.begin() + 1, project.data());
    arguments.push_back(nullptr);
    argument_count = count + 1;
    return std::make_unique<cantiva::CantivaApplication>(argument_count, arguments.data());
  });
}
