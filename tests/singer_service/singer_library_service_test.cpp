/*
 * Runs the singer dock on singers that a test service delivers at sign-in, with one avatar that
 * arrives, one that is missing and one that is too slow. The service is configured first, then the
 * user signs in, and the dock is built once the catalogue is full. The rows therefore exist before
 * their avatars, which have to reach them later.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QMap>
#include <QSignalSpy>
#include <QTest>

#include "models/network/network_time_limits.h"
#include "network_fixture.h"
#include "view/common/audition/audition_player.h"
#include "view/singer/item_singer_list_widget.h"
#include "view/singer/singer_list_widget.h"

namespace cantiva::test {
namespace {

// An upper bound only: the waits end as soon as their condition holds.
constexpr int kWaitMs = 10000;

// A silent player, so that the dock needs no sound system.
class SilentPlayer : public AuditionPlayer {
 public:
  using AuditionPlayer::AuditionPlayer;
  void setSource(const QUrl&) override {}
  QUrl source() const override { return {}; }
  void play() override {}
  void stop() override {}
  qint64 position() const override { return 0; }
  void setPosition(qint64) override {}
  qint64 duration() const override { return 0; }
};

class SilentPlayers : public AuditionPlayerFactory {
 public:
  AuditionPlayer* CreatePlayer(QObject* parent) override { return new SilentPlayer(parent); }
};

class SingerLibraryServiceTest : public NetworkFixture {
 protected:
  // Signs in a user whose singers have the avatars |files| under "/files/", each answered as
  // |scripts| says.
  void SignInWithSingers(const QStringList& files, const QMap<QString, QJsonObject>& scripts) {
    const QString folder = service_->folder() + "/files";
    // A failed ASSERT leaves only this helper, and the calling test carries on.
    ASSERT_TRUE(QDir().mkpath(folder));
    QImage avatar(8, 8, QImage::Format_ARGB32);
    avatar.fill(Qt::red);
    // Only this file is written, so the other avatar names have no picture behind them.
    ASSERT_TRUE(avatar.save(folder + "/here.png"));
    QJsonArray singers;
    for (const QString& file : files) {
      // The file name doubles as the singer's id, which is why HasAvatar() can be asked by file
      // name.
      singers.append(QJsonObject{{"id", file},
                                 {"font", "f-" + file},
                                 {"name", "歌手" + file},
                                 {"track_image_url", service_->base_url() + "/files/" + file}});
    }
    // Qt's JSON values are copies, so the changed user has to be put back into the array and the
    // array back into the configuration.
    QJsonObject config = DefaultConfig();
    QJsonArray users = config.value("users").toArray();
    QJsonObject user = users.at(0).toObject();
    user.insert("singers", singers);
    users.replace(0, user);
    config.insert("users", users);
    config.insert("files_dir", folder);
    service_->Configure(config);
    for (auto script = scripts.begin(); script != scripts.end(); ++script) {
      service_->Script("/files/" + script.key(), script.value());
    }
    // By now the service has its users and scripts. The tokens are stored before the provider
    // starts, so the refresh below finds everything in place.
    StorePlatformTokens();
    StartProvider();
    emit hub_->SnReqRefreshUserInfoWithTunevaleTokenByNet(true, true);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return singers_.GetSingerList().size() == files.size(); }, kWaitMs));
  }
  SingerListWidget& Dock() {
    dock_ = std::make_unique<SingerListWidget>();
    dock_->InitView();
    dock_->InitData();
    dock_->show();
    return *dock_;
  }
  bool HasAvatar(const QString& id) const {
    for (auto* row : dock_->findChildren<ItemSingerListWidget*>()) {
      if (row->GetSinger()->getHashId() == id) {
        return !row->findChild<QLabel*>("singer_image_")->pixmap().isNull();
      }
    }
    // Without this a missing row would pass for a row without an avatar, and the EXPECT_FALSE
    // checks would succeed for the wrong reason.
    ADD_FAILURE() << "no row " << id.toStdString();
    return false;
  }

  SilentPlayers players_;
  ScopedInstanceOverride<AuditionPlayerFactory> scoped_players_{&players_};
  // Declared last and so destroyed first, while the player factory and its override are still
  // there.
  std::unique_ptr<SingerListWidget> dock_;
};

TEST_F(SingerLibraryServiceTest, SignedInSingersFillTheDockAndAvatarsArriveLater) {
  ASSERT_TRUE(service_);
  // The limit of 1500 ms lies between the two scripted delays: here.png takes 500 ms and arrives,
  // slow.png takes 6000 ms and does not.
  const ScopedServiceTimeLimit short_limit(1500);
  SignInWithSingers({"here.png", "missing.png", "slow.png"},
                    {{"here.png", {{"delay_ms", 500}}}, {"slow.png", {{"delay_ms", 6000}}}});
  Dock();
  EXPECT_EQ(dock_->findChildren<ItemSingerListWidget*>().size(), 3);
  EXPECT_FALSE(HasAvatar("here.png"));
  QSignalSpy prepared(&singer_handle_, &SingerHandle::SnPreparedSingerAvatarSuccess);
  ASSERT_TRUE(QTest::qWaitFor([&] { return HasAvatar("here.png"); }, kWaitMs));
  // Waits past the 1500 ms limit, so that the slow request has run out before the checks. The
  // count of 1 then shows that neither failed avatar was announced as prepared.
  QTest::qWait(1600);
  EXPECT_FALSE(HasAvatar("missing.png"));
  EXPECT_FALSE(HasAvatar("slow.png"));
  EXPECT_EQ(prepared.count(), 1);
}

}  // namespace
}  // namespace cantiva::test
