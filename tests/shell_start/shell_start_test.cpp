// The three start stages inside one process: nothing shows before the rendering provider
// is ready, and repeated ready signals start nothing again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <memory>

#include "app_launcher.h"
#include "models/hub/model_provider.h"
#include "test_runner.h"
#include "view/home/home_widget.h"
#include "view/shell/application_shut_down.h"
#include "view/shell/cantiva_application.h"

namespace cantiva {
namespace {

QList<HomeWidget*> HomeWindows() {
  QList<HomeWidget*> windows;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* home = qobject_cast<HomeWidget*>(widget)) windows.append(home);
  }
  return windows;
}

bool AnyHomeWindowShown() {
  for (HomeWidget* home : HomeWindows()) {
    if (home->isVisible()) return true;
  }
  return false;
}

TEST(ShellStartTest, TheHomeWindowComesOnlyAfterBothReadySignalsAndOnlyOnce) {
  auto* app = qobject_cast<CantivaApplication*>(QCoreApplication::instance());
  ASSERT_NE(app, nullptr);
  ASSERT_TRUE(app->InitCantiva(0, nullptr));
  ModelProvider* hub = ModelProvider::instance();
  // Connected after the stages' own connections, so they see the state each stage left.
  bool shown_at_network_ready = true;
  bool shown_at_rendering_ready = true;
  QObject observer;
  QObject::connect(hub, &ModelProvider::SnNetworkInitSuccess, &observer,
                   [&] { shown_at_network_ready = AnyHomeWindowShown(); });
  QObject::connect(hub, &ModelProvider::SnGrpcInitSuccess, &observer,
                   [&] { shown_at_rendering_ready = AnyHomeWindowShown(); });
  EXPECT_FALSE(AnyHomeWindowShown());
  ASSERT_TRUE(test::WaitUntil(AnyHomeWindowShown));
  EXPECT_FALSE(shown_at_network_ready);
  EXPECT_FALSE(shown_at_rendering_ready);
  EXPECT_FALSE(app->get_app_start_time().isNull());

  emit hub->SnNetworkInitSuccess();
  emit hub->SnGrpcInitSuccess();
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(HomeWindows().size(), 1);

  HomeWidget* home = HomeWindows().value(0);
  ASSERT_NE(home, nullptr);
  QTimer::singleShot(0, home, &HomeWidget::ImmExit);
  EXPECT_EQ(QApplication::exec(), 0);
  // What the entry point does after its event loop.
  ShutDownApplication();
}

}  // namespace
}  // namespace cantiva

int main(int argc, char** argv) {
  // The virtual output device, and analytics to a loopback port where nothing listens.
  qputenv("CANTIVA_VIRTUAL_AUDIO", "1");
  qputenv("CANTIVA_ANALYTICS_HOST", "http://127.0.0.1:9");
  return cantiva::test::RunAllTests(argc, argv, [](int& count, char** vector) {
    return std::make_unique<cantiva::CantivaApplication>(count, vector);
  });
}
