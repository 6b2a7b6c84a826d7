/*
 * Checks the application object that the test program itself runs on: its identity, the rule for
 * running several instances, and the way a file-open event becomes a signal on the home bus. No
 * test builds an application, so each relies on the one already created.
 */
#include "view/shell/cantiva_application.h"

#include <gtest/gtest.h>

#include <QFileOpenEvent>
#include <QSignalSpy>

#include "models/module/home_module_service.h"

namespace cantiva {
namespace {

CantivaApplication* App() {
  // The cast gives null when the running application is of another class, which the first test
  // asserts against.
  return qobject_cast<CantivaApplication*>(QCoreApplication::instance());
}

TEST(CantivaApplicationTest, IdentityDecidesTheUserFolders) {
  ASSERT_NE(App(), nullptr);
  EXPECT_EQ(QCoreApplication::organizationName(), "Orvane");
  EXPECT_EQ(QCoreApplication::applicationName(), "Cantiva3");
  EXPECT_EQ(QCoreApplication::applicationVersion(), "1.2.2");
  EXPECT_TRUE(App()->get_app_start_time().isNull());
}

TEST(CantivaApplicationTest, OnlyInternalVersionsRunSideBySide) {
  const struct {
    const char* version;
    bool parallel;
  } cases[] = {{"1.2.2", false},
               {"1.2.2-internal", true},
               {"internal", true},
               {"1.2.2-Internal", false},
               {"", false}};
  // The match is case-sensitive: "-internal" allows parallel runs and "-Internal" does not.
  for (const auto& c : cases) {
    EXPECT_EQ(VersionAllowsParallelInstances(c.version), c.parallel) << c.version;
  }
}

TEST(CantivaApplicationTest, FileOpenEventsOfThreeOrMoreCharactersReachTheHomeBus) {
  const struct {
    const char* path;
    bool emitted;
  } cases[] = {{"ab", false}, {"", false}, {"/x.mela3", true}, {"abc", true}};
  for (const auto& c : cases) {
    // A new spy each round starts from zero, and sendEvent delivers before it returns, so the
    // count can be read at once.
    QSignalSpy spy(HomeModuleService::instance(), &HomeModuleService::SnOpenProgramWorkPath);
    QFileOpenEvent event{QString::fromUtf8(c.path)};
    QCoreApplication::sendEvent(App(), &event);
    ASSERT_EQ(spy.count(), c.emitted ? 1 : 0) << c.path;
    if (c.emitted) {
      EXPECT_EQ(spy.at(0).at(0).toString(), c.path);
    }
  }
}

}  // namespace
}  // namespace cantiva
