/*
 * Parses JSON replies into AppUpdateInfo and checks the events and the version taken from them.
 * The version is filled only when the reply has a release object, and its URL takes its extension
 * from the package field. The last test builds versions by hand to check when ShouldOfferUpdate
 * accepts one.
 */
#include "models/update/app_update_info.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

namespace cantiva::test {
namespace {

// Text that does not parse gives an empty object, so a typo in a literal looks like an empty
// reply.
AppUpdateInfo Parse(const char* json) {
  return AppUpdateInfo::FromReply(QJsonDocument::fromJson(json).object());
}

TEST(AppUpdateInfoTest, ReplyWithoutEventsOrReleaseOffersNothing) {
  const AppUpdateInfo info = Parse(R"({"latest":{}})");
  EXPECT_TRUE(info.getEvents().isEmpty());
  EXPECT_EQ(info.getVersionInfo().getBuildId(), 0);
  EXPECT_FALSE(ShouldOfferUpdate(info.getVersionInfo(), -1));
}

TEST(AppUpdateInfoTest, FillsEventsAndVersion) {
  const AppUpdateInfo info = Parse(R"({
    "events":[{"image":"https://i/b.png","uri":"https://u","mela_uri":"https://m/p.zip",
               "mela_name":"p","mela_md5":"abc"}],
    "forced":true,
    "latest":{"package":"dmg","build_id":41,"name":"3.1","md5":"m",
      "release":{"url":"https://d/setup.zip","size":1048576.9,"date":"2024-02-03"}}})");
  ASSERT_EQ(info.getEvents().size(), 1);
  EXPECT_EQ(info.getEvents()[0].getMelaName(), "p");
  const AppVersionInfo& version = info.getVersionInfo();
  // The reply names setup.zip, but its package is dmg, which replaces the extension.
  EXPECT_EQ(version.getUrl(), "https://d/setup.dmg");
  EXPECT_EQ(version.getSize(), 1048576);
  EXPECT_EQ(version.getDate().date(), QDate(2024, 2, 3));
  EXPECT_TRUE(version.isForced());
  EXPECT_EQ(version.getBuildId(), 41);
  EXPECT_EQ(version.getName(), "3.1");
  EXPECT_EQ(version.getMd5(), "m");
}

TEST(AppUpdateInfoTest, SizeIsTruncatedAndAnAbsurdOneIsUnknown) {
  // The sizes go into the JSON unquoted, as numbers. A qint64 ends near 9.22e18, so 9.2e18 still
  // fits; converting a double beyond the range is undefined in C++, which is why 1e32 has to be
  // caught first and becomes 0.
  const struct {
    const char* size;
    qint64 expected;
  } cases[] = {{"-2.7", -2}, {"9.2e18", 9200000000000000000}, {"1e32", 0}, {"-1e32", 0}};
  for (const auto& c : cases) {
    const QString json = QString(R"({"latest":{"release":{"size":%1}}})").arg(c.size);
    EXPECT_EQ(Parse(json.toUtf8().constData()).getVersionInfo().getSize(), c.expected) << c.size;
  }
}

TEST(AppUpdateInfoTest, ForcedWithoutReleaseLeavesTheVersionEmpty) {
  const AppVersionInfo version =
      Parse(R"({"forced":true,"latest":{"build_id":41,"name":"3.1"}})").getVersionInfo();
  // Without a release object even the fields outside it, such as forced and build_id, are left
  // unread.
  EXPECT_FALSE(version.isForced());
  EXPECT_EQ(version.getBuildId(), 0);
  EXPECT_TRUE(version.getName().isEmpty());
}

TEST(AppUpdateInfoTest, PackageReplacesTheExtensionAfterTheLastDot) {
  const struct {
    const char* url;
    const char* package;
    const char* expected;
  } cases[] = {{"https://d/a.b.dmg", "zip", "https://d/a.b.zip"},
               {"https://d/setup", "zip", "zip"},
               {"https://d/a.b.dmg", "", "https://d/a.b.dmg"}};
  for (const auto& c : cases) {
    const QString json =
        QString(R"({"latest":{"package":"%1","release":{"url":"%2"}}})").arg(c.package, c.url);
    // The temporary byte array lives until the end of the full expression, so the pointer stays
    // valid while Parse runs.
    EXPECT_EQ(Parse(json.toUtf8().constData()).getVersionInfo().getUrl(), c.expected) << c.url;
  }
}

TEST(AppUpdateInfoTest, MalformedDateIsInvalidAndEmptyPackageKeepsUrl) {
  const AppVersionInfo version =
      Parse(R"({"latest":{"release":{"url":"https://d/setup.zip","date":"03.02.2024"}}})")
          .getVersionInfo();
  // Only the date is lost: a day-first date is not read, yet the URL beside it is.
  EXPECT_FALSE(version.getDate().isValid());
  EXPECT_EQ(version.getUrl(), "https://d/setup.zip");
}

TEST(AppUpdateInfoTest, IgnoredBuildIsOfferedOnlyWhenForced) {
  AppVersionInfo version;
  version.setBuildId(50);
  // The second argument is the ignored build: 50 is held back when 50 was ignored, but not when 49
  // was.
  EXPECT_FALSE(ShouldOfferUpdate(version, 50));
  EXPECT_TRUE(ShouldOfferUpdate(version, 49));
  version.setForced(true);
  EXPECT_TRUE(ShouldOfferUpdate(version, 50));
  version.setBuildId(40);
  // Being forced is not enough by itself: build 40 is not offered even with -1 as the ignored
  // build.
  EXPECT_FALSE(ShouldOfferUpdate(version, -1));
}

}  // namespace
}  // namespace cantiva::test
