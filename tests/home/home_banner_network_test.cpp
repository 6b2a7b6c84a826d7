// The banner's pictures and project archives fetched from the local application service's
// "/files/", as the update check's reply names them.
#include <QDir>
#include <QJsonArray>
#include <QTest>

#include "home_window_fixture.h"
#include "models/local/setting_keys.h"
#include "util/path_utils.h"
#include "view/common/theme/theme.h"
#include "view/home/app_banner_widget.h"
#include "view/home/banner_project.h"
#include "view/home/home_widget_presenter.h"

namespace cantiva::test {
namespace {

// Runs the home window against the local service, so pictures and archives arrive as real replies.
// A failed assertion in SetUp keeps the test body from running, so the tests use service_ without
// checking it again.
class HomeBannerNetworkTest : public HomeWindowFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(service_);
    // The current configuration is read and extended, so its other entries stay, and it is in
    // place before the provider starts.
    QJsonObject config = service_->config();
    config.insert("files_dir", Files());
    service_->Configure(config);
    ASSERT_TRUE(QDir().mkpath(Files()));
    StartProvider();
  }
  QString Files() const { return service_->folder() + "/files"; }
  QString FileUrl(const QString& name) const { return service_->base_url() + "/files/" + name; }
  // The archive address is derived from the project name: "spring" gives "/files/spring.zip" under
  // the base address, so a test must store its archive under that name.
  QJsonObject EventJson(const QString& picture, const QString& project, const QString& md5) const {
    return {{"image", FileUrl(picture)},
            {"uri", "https://events.example/1"},
            {"mela_uri", FileUrl(project + ".zip")},
            {"mela_name", project},
            {"mela_md5", md5}};
  }
  QString PictureStyle() const {
    return home_->banner()->findChild<QWidget*>("widgetBg")->styleSheet();
  }
};

TEST_F(HomeBannerNetworkTest, TheEventsPicturesAndProjectsAreFetchedAndTheProjectUnpacked) {
  ASSERT_TRUE(WriteFile(Files() + "/spring.png", "png"));
  ASSERT_TRUE(WriteZip(Files() + "/spring.zip", {{"spring/spring.mela3", "project"}}));
  // Both files are written before this, as the checksum is read from the archive here.
  OfferBuild(40, {EventJson("spring.png", "spring", Md5Of(ReadFile(Files() + "/spring.zip")))});
  Open();
  ASSERT_TRUE(WaitFor([] { return QFile::exists(banner_project::ProjectFile("spring")); }));
  EXPECT_EQ(ReadFile(banner_project::ProjectFile("spring")), "project");
  const QString picture = BannerImageLocalPath(FileUrl("spring.png"));
  // The picture is a separate download that may end before or after the archive, so it gets its
  // own wait.
  ASSERT_TRUE(WaitFor([&] { return QFile::exists(picture); }));
  EXPECT_EQ(ReadFile(picture), "png");
  EXPECT_TRUE(home_->banner()->isVisible());
  // A picture that arrives after the event was shown appears at the next turn.
  clock_.Advance(AppBannerWidget::kInterval);
  EXPECT_EQ(PictureStyle(), theme::StyleSheet("home_banner_picture", {{"icon", picture}}));
}

TEST_F(HomeBannerNetworkTest, ARefusedPictureLeavesAnEmptyAreaAndABadArchiveWritesNothing) {
  // The checksum will match, so the "../x" entry is what gets the archive refused, and the good
  // entry goes with it.
  ASSERT_TRUE(WriteZip(Files() + "/song.zip", {{"song/song.mela3", "p"}, {"../x", "escaped"}}));
  OfferBuild(40, {EventJson("missing.png", "song", Md5Of(ReadFile(Files() + "/song.zip")))});
  int replies = 0;
  const auto count = [&replies](const QString&, const QString&, NetworkProvider::DOWNLOAD_TYPE,
                                const QString&) { ++replies; };
  // Connected before Open so that no reply is missed. One counter serves both signals because the
  // picture fails while the archive's download itself succeeds: 1 + 1 = 2.
  On(&ModelProvider::SnRepDownloadSuccessByNet, count);
  On(&ModelProvider::SnRepDownloadFailByNet, count);
  Open();
  ASSERT_TRUE(WaitFor([&replies] { return replies == 2; }));
  Settle();
  clock_.Advance(AppBannerWidget::kInterval);
  EXPECT_FALSE(QFile::exists(BannerImageLocalPath(FileUrl("missing.png"))));
  EXPECT_EQ(PictureStyle(), theme::StyleSheet("home_banner_no_picture"));
  EXPECT_FALSE(QFile::exists(banner_project::ArchivePath("song")));
  EXPECT_FALSE(QFile::exists(banner_project::ProjectFile("song")));
  EXPECT_FALSE(QFile::exists(QFileInfo(PathUtils::GetBannerProjectPath()).absolutePath() + "/x"));
}

}  // namespace
}  // namespace cantiva::test
