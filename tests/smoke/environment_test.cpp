/*
 * Checks that home and application data lie under a "cantiva-test-" path and that temp starts with
 * home's parent folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QStandardPaths>

TEST(TestEnvironment, HomeAndTempAreInsideOnePrivateFolder) {
  const QString home = QDir::homePath();
  const QString temp = QDir::tempPath();
  EXPECT_TRUE(home.contains("cantiva-test-"));
  EXPECT_TRUE(temp.startsWith(home.section('/', 0, -2)));
  EXPECT_TRUE(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).startsWith(home));
}
