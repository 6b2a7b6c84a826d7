/*
 * Runs the home window's start and exit through a real event loop. A show-home signal makes
 * HomeManager call the engine starter: on failure the user gets a message, the failed launch is
 * reported and the loop ends with 1; on success the window is shown, and closing it ends the loop
 * with 0. The tests replace the engine with a lambda and read the reported events at the analytics
 * sink.
 */
#include "view/home/home_manager.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <functional>

#include "launcher/app_launcher.h"
#include "modal_answerer.h"
#include "models/module/home_module_service.h"
#include "shell_fixtures.h"
#include "util/path_utils.h"
#include "view/home/home_widget.h"
#include "view/shell/cantiva_application.h"
#include "view/shell/run_marker.h"

namespace cantiva {
namespace {

using test::ModalAnswerer;

class HomeManagerTest : public test::WithAnalyticsSink {
 protected:
  // Emits the show-home signal from the running event loop, then runs |then|, and returns
  // the loop's status.
  int ShowHomeAndRun(const std::function<void()>& then = [] {}) {
    // The timer fires once exec is running. Emitted earlier, the signal could lead to an exit
    // request with no loop to end, and exec would then not return.
    QTimer::singleShot(0, [&] {
      emit HomeModuleService::instance()->SnShowHomePageByHomeService();
      then();
    });
    return QApplication::exec();
  }
};

TEST_F(HomeManagerTest, AFailingEngineIsToldToTheUserThenReportedAndEndsWithStatusOne) {
  HomeManager manager;
  bool home_shown = false;
  auto* home = new HomeWidget();
  manager.SetModuleWidget(home);
  manager.SetEngineStarter([&] {
    // Noted inside the starter, to show that the window is still hidden while the engine is being
    // started.
    home_shown = home->isVisible();
    return false;
  });
  // Has to exist before the loop runs, since the error message is modal and would otherwise wait
  // for a user.
  ModalAnswerer answerer;
  EXPECT_EQ(ShowHomeAndRun(), 1);
  ASSERT_EQ(answerer.seen().size(), 1);
  EXPECT_EQ(answerer.seen()[0].title, QString::fromUtf8("错误信息"));
  EXPECT_EQ(answerer.seen()[0].text,
            QString::fromUtf8("AudioSDK加载失败！请检查是否接入音频输出设备"));
  EXPECT_FALSE(home->isVisible());
  EXPECT_FALSE(home_shown);
  // Flushed on the user-interface thread before the exit: already at the sink.
  const QList<QJsonObject> launches = SinkEvents("launch_cantiva");
  ASSERT_EQ(launches.size(), 1);
  const QJsonObject properties = launches[0].value("properties").toObject();
  // The fallback is true, so a record without the property fails the check as well.
  EXPECT_FALSE(properties.value("is_successful").toBool(true));
  EXPECT_EQ(properties.value("which_failed_reason").toString(), "Init audio sdk failed.");
  delete home;
}

TEST_F(HomeManagerTest, AStartedEngineShowsTheWindowAndClosingItEndsWithZeroAfterTheExitEvent) {
  HomeManager manager;
  auto* home = new HomeWidget();
  manager.SetModuleWidget(home);
  manager.SetEngineStarter([] { return true; });
  QPointer<HomeWidget> watched(home);
  bool shown = false;
  EXPECT_EQ(ShowHomeAndRun([&] {
              shown = home->isVisible();
              home->close();
            }),
            0);
  EXPECT_TRUE(shown);
  // The window scheduled its own deletion at the exit.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(watched.isNull());
  ASSERT_EQ(SinkEvents("launch_cantiva").size(), 1);
  const QList<QJsonObject> exits = SinkEvents("exit_cantiva");
  ASSERT_EQ(exits.size(), 1);
  // The length of the run varies, so just the presence of the value is checked.
  EXPECT_TRUE(exits[0].value("properties").toObject().contains("using_time"));
}

// The shell's exit sequence, asked for by the home window, tells the next start that this run
// ended as it should.
TEST_F(HomeManagerTest, ClosingTheWindowRemovesTheRunMarker) {
  const QDir marker_dir(PathUtils::getMiniDumpPathByPlatform(kCrashDumpFolder));
  ASSERT_TRUE(QDir().mkpath(marker_dir.path()));
  // The marker has to be there first; otherwise the last check would pass with nothing removed.
  QFile marker(marker_dir.filePath(kRunMarkerName));
  ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
  marker.close();
  HomeManager manager;
  auto* home = new HomeWidget();
  manager.SetModuleWidget(home);
  manager.SetEngineStarter([] { return true; });
  EXPECT_EQ(ShowHomeAndRun([&] { home->close(); }), 0);
  EXPECT_FALSE(QFile::exists(marker.fileName()));
}

}  // namespace
}  // namespace cantiva
