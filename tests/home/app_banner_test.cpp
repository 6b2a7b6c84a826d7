/*
 * Checks the home banner: which event it shows and when it turns, how it draws the picture area
 * and indicators, and how it fetches, verifies and unpacks project archives. The fixture records
 * the download requests the banner sends to the hub; a test then puts the file in place itself and
 * emits the reply. Turns happen only when a test advances the manual clock. Where a test plays a
 * download, the request must come before the file is copied in, because an archive already on disk
 * is judged at once.
 */
#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "home_fixture.h"
#include "util/path_utils.h"
#include "view/common/theme/theme.h"
#include "view/home/app_banner_widget.h"
#include "view/home/banner_project.h"

namespace cantiva::test {
namespace {

constexpr QSize kHomeBannerSize{180, 304};

struct Download {
  QString url;
  QString path;
  int type;
  QString tag;
};

class AppBannerTest : public HomeFixture {
 protected:
  AppBannerTest() {
    QObject::connect(hub_.get(), &ModelProvider::SnReqDownloadFileByNet, &receiver_,
                     [this](const QString& url, const QString& path,
                            NetworkProvider::DOWNLOAD_TYPE type, const QString& tag) {
                       downloads_.append({url, path, static_cast<int>(type), tag});
                     });
    banner_.setFixedSize(kHomeBannerSize);
    banner_.InitView();
    // Tests write archives straight into this folder, so it has to exist before they run.
    QDir().mkpath(Folder());
  }

  static QString Folder() { return PathUtils::GetBannerProjectPath(); }
  QWidget* Picture() const { return banner_.findChild<QWidget*>("widgetBg"); }
  // The style sheets of the indicators, in order.
  QStringList IndicatorStyles() const {
    QStringList styles;
    for (const QLabel* label : banner_.indicatorLabels()) styles.append(label->styleSheet());
    return styles;
  }
  static QString Dot(bool shown) {
    return theme::StyleSheet(
        "home_banner_dot",
        {{"icon", shown ? ":/img/tips/indicator1_check" : ":/img/tips/indicator1_uncheck"}});
  }
  // Replies to the banner's archive request as the network client would.
  void ReplyArchive(const Download& download) {
    // The type is fixed here, so Download::type has no effect on this reply.
    emit hub_->SnRepDownloadSuccessByNet(download.url, download.path,
                                         NetworkProvider::DOWNLOAD_BANNER_PROJECT, download.tag);
  }

  AppBannerWidget banner_;
  QList<Download> downloads_;
};

TEST_F(AppBannerTest, ThreeEventsShowTheSecondThenTurnEveryThreeSeconds) {
  banner_.setAppEvents({Event("a.png"), Event("b.png"), Event("c.png")});
  QList<int> shown{banner_.currentIndex()};
  for (int tick = 0; tick < 3; ++tick) {
    // Stopping one short of the interval and then adding 1 pins the turn to the exact tick.
    clock_.Advance(AppBannerWidget::kInterval - 1);
    EXPECT_EQ(banner_.currentIndex(), shown.last()) << "turned before its time";
    clock_.Advance(1);
    shown.append(banner_.currentIndex());
  }
  // With three events the banner starts at index 1, steps to 2, wraps to 0 and is back at 1 after
  // the third turn, which is why the middle dot is the checked one.
  EXPECT_EQ(shown, QList<int>({1, 2, 0, 1}));
  EXPECT_EQ(IndicatorStyles(), QStringList({Dot(false), Dot(true), Dot(false)}));
}

TEST_F(AppBannerTest, OneEventShowsAtOnceWithItsIndicatorUnstyled) {
  banner_.setAppEvents({Event("a.png")});
  EXPECT_EQ(banner_.currentIndex(), 0);
  clock_.Advance(AppBannerWidget::kInterval);
  EXPECT_EQ(banner_.currentIndex(), 0);
  // A single event still has one indicator label, but its style sheet stays empty.
  EXPECT_EQ(IndicatorStyles(), QStringList({""}));
}

TEST_F(AppBannerTest, ACachedPictureIsShownAndAMissingOneLeavesTheAreaEmpty) {
  QDir().mkpath(PathUtils::GetHeadImgPath());
  const QString cached = PathUtils::GetHeadImgPath() + "/b.png";
  ASSERT_TRUE(WriteFile(cached, "png"));
  // Two events start at index 1, so the cached b.png is shown first; a.png comes with the turn and
  // has no file.
  banner_.setAppEvents({Event("a.png"), Event("b.png")});
  EXPECT_EQ(Picture()->styleSheet(), theme::StyleSheet("home_banner_picture", {{"icon", cached}}));
  // Backs up the comparison above, which would also hold if the template dropped the path on both
  // sides.
  EXPECT_TRUE(Picture()->styleSheet().contains(cached));
  clock_.Advance(AppBannerWidget::kInterval);
  EXPECT_EQ(Picture()->styleSheet(), theme::StyleSheet("home_banner_no_picture"));
}

TEST_F(AppBannerTest, APressOnThePictureReportsTheShownEvent) {
  const QList<AppEventInfo> events{Event("a.png"), Event("b.png")};
  banner_.setAppEvents(events);
  QSignalSpy clicks(&banner_, &AppBannerWidget::SnAppBannerClick);
  QTest::mouseClick(Picture(), Qt::LeftButton, {}, QPoint(20, 20));
  ASSERT_EQ(clicks.size(), 1);
  EXPECT_EQ(clicks[0][0].value<AppEventInfo>().getImage(), events[1].getImage());
}

TEST_F(AppBannerTest, AnArchiveIsAskedForAndUnpackedWhenItsChecksumMatches) {
  const QString archive = Folder() + "/song.zip";
  const QString staged = dir_.path() + "/song.zip";
  ASSERT_TRUE(WriteZip(staged, {{"song/song.mela3", "project"}}));
  // The checksum comes from the staged copy, so the banner's folder holds no archive yet and a
  // request has to go out.
  banner_.setAppEvents({Event("a.png", "song", Md5Of(ReadFile(staged)))});
  ASSERT_EQ(downloads_.size(), 1);
  EXPECT_EQ(downloads_[0].url, "https://projects.example/song.zip");
  EXPECT_EQ(downloads_[0].path, archive);
  EXPECT_EQ(downloads_[0].type, NetworkProvider::DOWNLOAD_BANNER_PROJECT);
  EXPECT_EQ(downloads_[0].tag, "song");
  ASSERT_TRUE(QFile::copy(staged, archive));
  ReplyArchive(downloads_[0]);
  EXPECT_EQ(ReadFile(banner_project::ProjectFile("song")), "project");
}

TEST_F(AppBannerTest, AnArchiveOnDiskWithTheMatchingChecksumIsNeitherFetchedNorUnpacked) {
  const QString archive = Folder() + "/song.zip";
  ASSERT_TRUE(WriteZip(archive, {{"song/song.mela3", "project"}}));
  banner_.setAppEvents({Event("a.png", "song", Md5Of(ReadFile(archive)))});
  EXPECT_TRUE(downloads_.isEmpty());
  // A matching archive counts as already handled, so a missing project file does not cause it to
  // be unpacked again.
  EXPECT_FALSE(QFile::exists(banner_project::ProjectFile("song")));
  EXPECT_TRUE(QFile::exists(archive));
}

TEST_F(AppBannerTest, AnArchiveOnDiskWithAnotherChecksumIsDeletedAndFetchedAgain) {
  const QString archive = Folder() + "/song.zip";
  ASSERT_TRUE(WriteFile(archive, "old"));
  banner_.setAppEvents({Event("a.png", "song", Md5Of("new"))});
  // The stale file goes as soon as the event is set, before any reply, because its content "old"
  // does not have the checksum of "new".
  EXPECT_FALSE(QFile::exists(archive));
  EXPECT_EQ(downloads_.size(), 1);
}

TEST_F(AppBannerTest, ADownloadedArchiveIsRefusedAndDeletedUnlessItIsWholeAndInside) {
  struct Case {
    const char* why;
    QList<ZipEntry> entries;
    bool md5_matches;
  };
  // Only the first case has a wrong checksum; in the others it matches, so the entries alone must
  // cause the refusal. The second case also holds a good entry, which must not survive the bad
  // one.
  const QList<Case> cases{
      {"wrong checksum", {{"song/song.mela3", "project"}}, false},
      {"parent step", {{"song/song.mela3", "project"}, {"../x", "escaped"}}, true},
      {"absolute", {{"/tmp/x", "escaped"}}, true},
      {"link", {{"song/song.mela3", "/etc/passwd", true}}, true},
  };
  for (const Case& c : cases) {
    downloads_.clear();
    // Every case uses the same project name and QFile::copy does not overwrite, so a leftover
    // archive could change the next request or make the copy fail.
    QDir(Folder()).removeRecursively();
    QDir().mkpath(Folder());
    const QString archive = Folder() + "/song.zip";
    const QString staged = dir_.path() + "/staged.zip";
    QFile::remove(staged);
    ASSERT_TRUE(WriteZip(staged, c.entries)) << c.why;
    const QString md5 = c.md5_matches ? Md5Of(ReadFile(staged)) : Md5Of("other");
    banner_.setAppEvents({Event("a.png", "song", md5)});
    ASSERT_EQ(downloads_.size(), 1) << c.why;
    ASSERT_TRUE(QFile::copy(staged, archive)) << c.why;
    ReplyArchive(downloads_[0]);
    EXPECT_FALSE(QFile::exists(archive)) << c.why;
    // Neither the archive nor a partly unpacked project may remain.
    EXPECT_EQ(QDir(Folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList())
        << c.why;
    // Counted from the banner folder, "../x" lands beside it, so the parent folder is checked as
    // well.
    EXPECT_FALSE(QFile::exists(QFileInfo(Folder()).absolutePath() + "/x")) << c.why;
  }
}

TEST_F(AppBannerTest, OnlyRepliesOfItsOwnArchiveDownloadsAreUnpacked) {
  const QString archive = Folder() + "/song.zip";
  const QString staged = dir_.path() + "/song.zip";
  ASSERT_TRUE(WriteZip(staged, {{"song/song.mela3", "project"}}));
  banner_.setAppEvents({Event("a.png", "song", Md5Of(ReadFile(staged)))});
  ASSERT_TRUE(QFile::copy(staged, archive));
  const Download& asked = downloads_.value(0);
  // An avatar reply with the same tag, a reply for another address, one of an unasked name.
  emit hub_->SnRepDownloadSuccessByNet(asked.url, asked.path, NetworkProvider::DOWNLOAD_USER_AVATAR,
                                       asked.tag);
  // Each false reply differs from the request in one thing: the type above, the address here, the
  // tag below. ReplyArchive does not read the 12.
  ReplyArchive({"https://elsewhere.example/song.zip", asked.path, 12, asked.tag});
  ReplyArchive({asked.url, asked.path, 12, "other"});
  EXPECT_FALSE(QFile::exists(banner_project::ProjectFile("song")));
  // The true reply still works afterwards, so the ignored ones neither used up the request nor
  // removed the archive.
  ReplyArchive(asked);
  EXPECT_TRUE(QFile::exists(banner_project::ProjectFile("song")));
}

TEST_F(AppBannerTest, AnEventWhoseProjectNameIsNotAPlainNameGetsNoDownload) {
  for (const char* name : {"../song", "a/b", "..", ""}) {
    AppEventInfo event = Event("a.png", "song");
    // Only the name is replaced; the archive address stays as it was, so the name alone must stop
    // the download.
    event.setMelaName(QString::fromUtf8(name));
    banner_.setAppEvents({event});
  }
  EXPECT_TRUE(downloads_.isEmpty());
}

}  // namespace
}  // namespace cantiva::test
