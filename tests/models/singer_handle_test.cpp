/*
 * Tests how SingerHandle turns the server's JSON into singers and how it gets their images. The
 * fixture puts its own SingerCenter in place of the shared instance, so singers loaded through the
 * handle turn up in catalogue_. The image tests build a singer with SingerFromJson, prepare files
 * in the image folder and count the download requests that hub_ signals. The last tests send
 * download answers through hub_ to see which signal the handle emits, and check the thread the
 * shared handle belongs to.
 */
#include "models/singer/singer_handle.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <thread>

#include "hub_fixture.h"
#include "util/path_utils.h"
#include "works/bean/singer_center.h"

namespace cantiva::test {
namespace {

// Text that does not parse gives an empty array, so a typing error in a test's JSON shows up as
// missing singers and not as a parse error.
QJsonArray Singers(const char* json) { return QJsonDocument::fromJson(json).array(); }

QByteArray Md5(const QByteArray& bytes) {
  return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
}

class SingerHandleTest : public HubFixture {
 protected:
  SingerHandleTest() { hub_->InitLocalSave(); }

  QString Image(const QString& name) const { return PathUtils::GetHeadImgPath() + "/" + name; }

  // The order of these members matters: the override needs the catalogue's address, and handle_ is
  // created once the override is in place. Destruction runs the other way round, so the catalogue
  // goes last.
  SingerCenter catalogue_;
  ScopedInstanceOverride<SingerCenter> scoped_catalogue_{&catalogue_};
  SingerHandle handle_;
};

TEST_F(SingerHandleTest, BuildsSingersFromTheReply) {
  // "S2" differs from the id "s2" only in case, and that singer must not count as collected.
  hub_->LocalReqPutData("singer", "singer_collect", QStringList{"s1", "S2"});
  // Four entries give two singers: the third has no font and the fourth no id, and an entry
  // lacking either is dropped.
  handle_.LoadSingerByUserJsonData(Singers(R"([
    {"id":"s1","font":"f1","name":"Lin","gender":"Female","age":20,
     "metadata":{"rap":true,"singing":false,"tags":["pop",3],"volume":-3.5,
       "status":[{"label":"new","location":[1,2]},{"label":"x","location":[5]}],
       "track-color":{"code":"#112233"},"style":[{"id":"m1","name":"Soft"}]}},
    {"id":"s2","font":"f2","gender":"female"},
    {"id":"s3"},
    {"font":"f4"}
  ])"));
  const auto singers = catalogue_.GetSingerList();
  ASSERT_EQ(singers.size(), 2);
  const auto& lin = singers[0];
  EXPECT_EQ(lin->getGender(), Gender::kFemale);
  EXPECT_EQ(lin->getAge(), 20);
  EXPECT_TRUE(lin->isRap());
  EXPECT_FALSE(lin->isSing());
  EXPECT_TRUE(lin->isCollected());
  const auto& metadata = lin->getMetadataPtr();
  ASSERT_TRUE(metadata);
  // The tag 3 is not a string. It stays in the list as an empty string, so the list keeps its
  // length.
  EXPECT_EQ(metadata->getTags(), QList<QString>({"pop", ""}));
  EXPECT_FLOAT_EQ(metadata->getVolume(), -3.5f);
  ASSERT_EQ(metadata->status_list().size(), 2);
  EXPECT_EQ(metadata->status_list()[0]->getLocation(), QPoint(1, 2));
  // One coordinate does not make a point: the status entry is kept, with the default point (0, 0).
  EXPECT_EQ(metadata->status_list()[1]->getLocation(), QPoint());
  EXPECT_EQ(metadata->getTrackColor(), "#112233");
  ASSERT_EQ(lin->getSingMethodList().size(), 1);
  EXPECT_EQ(lin->getSingMethodList()[0]->getName(), "Soft");

  const auto& other = singers[1];
  // The gender is matched by its exact spelling: "Female" is recognised above, "female" counts as
  // other.
  EXPECT_EQ(other->getGender(), Gender::kOther);
  EXPECT_FALSE(other->isCollected());
  // Without metadata a singer sings, does not rap and has volume 0. The metadata pointer is still
  // set, since it is dereferenced below.
  EXPECT_TRUE(other->isSing());
  EXPECT_FALSE(other->isRap());
  EXPECT_FLOAT_EQ(other->getMetadataPtr()->getVolume(), 0.0f);
}

TEST_F(SingerHandleTest, KnownSingerIsNeitherDuplicatedNorChanged) {
  handle_.LoadSingerByUserJsonData(Singers(R"([{"id":"s1","font":"f1","name":"First"}])"));
  handle_.LoadSingerByUserJsonData(Singers(R"([{"id":"s1","font":"f9","name":"Second"}])"));
  ASSERT_EQ(catalogue_.GetSingerList().size(), 1);
  // The id alone decides that a singer is known. The second reply has another font and name, and
  // neither adds a singer nor renames the first.
  EXPECT_EQ(catalogue_.GetSingerList()[0]->getName(), "First");
}

TEST_F(SingerHandleTest, HeadImageIsFetchedOnlyWhenMissingOrDamaged) {
  const QByteArray good = "image bytes";
  // The image's file name is the MD5 of its content, which is how the handle can tell a damaged
  // file from a good one.
  const QString hash = Md5(good);
  QFile file(Image(hash + ".png"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(good);
  file.close();
  QSignalSpy downloads(hub_.get(), &ModelProvider::SnReqDownloadFileByNet);
  auto singer = SingerHandle::SingerFromJson(
      QJsonDocument::fromJson(
          QString(R"({"id":"s","font":"f","track_image_url":"https://i/%1.png"})")
              .arg(hash)
              .toUtf8())
          .object());
  handle_.DownloadSingerImg(singer);
  EXPECT_TRUE(downloads.isEmpty());

  // Opening for writing empties the file, so only "damaged" is left and the MD5 no longer matches
  // the name.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("damaged");
  file.close();
  handle_.DownloadSingerImg(singer);
  // The damaged file is removed as well as requested again under the same path.
  EXPECT_FALSE(QFile::exists(Image(hash + ".png")));
  ASSERT_EQ(downloads.size(), 1);
  EXPECT_EQ(downloads.at(0).at(1).toString(), Image(hash + ".png"));
}

// Each address ends in a different unusable name: one with backslashes that climb out of the
// folder, the parent folder "..", and an empty name after the last slash. None of the three
// download methods may ask for such a file.
TEST_F(SingerHandleTest, ImageNamesFromTheServerStayInTheImageFolder) {
  QSignalSpy downloads(hub_.get(), &ModelProvider::SnReqDownloadFileByNet);
  auto singer = SingerHandle::SingerFromJson(QJsonDocument::fromJson(R"({
      "id":"s","font":"f","track_image_url":"https://i/..\\..\\x.png",
      "track_image_original":"https://i/..","metadata":{"track-background":"https://i/a/"}})")
                                                 .object());
  handle_.DownloadSingerImg(singer);
  handle_.DownloadSingerTrackImg(singer);
  handle_.DownloadSingerTrackOriginalImg(singer);
  EXPECT_TRUE(downloads.isEmpty());
}

TEST_F(SingerHandleTest, ExistingOriginalImageIsLeftAlone) {
  // The file is empty and "orig" is no MD5, yet it is neither deleted nor fetched again: for the
  // original image it is enough that the file exists.
  QFile file(Image("orig.png"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  QSignalSpy downloads(hub_.get(), &ModelProvider::SnReqDownloadFileByNet);
  auto singer = SingerHandle::SingerFromJson(
      QJsonDocument::fromJson(
          R"({"id":"s","font":"f","track_image_original":"https://i/orig.png"})")
          .object());
  handle_.DownloadSingerTrackOriginalImg(singer);
  EXPECT_TRUE(downloads.isEmpty());
  EXPECT_TRUE(QFile::exists(Image("orig.png")));
}

TEST_F(SingerHandleTest, DownloadAnswersEmitByType) {
  QSignalSpy head(&handle_, &SingerHandle::SnPreparedSingerAvatarSuccess);
  QSignalSpy background(&handle_, &SingerHandle::SnPreparedSingerTrackBgSuccess);
  QSignalSpy original(&handle_, &SingerHandle::SnPreparedSingerTrackOriginalSuccess);
  emit hub_->SnRepDownloadSuccessByNet("u", "f", NetworkProvider::DOWNLOAD_SINGER_TRACK_BG, "s");
  // An answer for a chatter's avatar must cause none of these three signals, so the count of one
  // below comes from the track background alone.
  emit hub_->SnRepDownloadSuccessByNet("u", "f", NetworkProvider::DOWNLOAD_CHATTER_AVATAR, "s");
  EXPECT_TRUE(head.isEmpty());
  EXPECT_EQ(background.size(), 1);
  EXPECT_TRUE(original.isEmpty());
}

TEST_F(SingerHandleTest, FirstAskedForOnAWorkerThreadItsSlotsRunOnTheUserInterfaceThread) {
  SingerHandle* made = nullptr;
  std::thread worker([&] { made = SingerHandle::instance(); });
  // The worker has ended before the check. An object that still belonged to it would have no event
  // loop left to run its queued slots.
  worker.join();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->thread(), QThread::currentThread());
}

}  // namespace
}  // namespace cantiva::test
