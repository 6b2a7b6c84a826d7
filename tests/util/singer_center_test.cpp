/*
 * Checks the singer catalogue: looking up singers by id, choosing the model name for each
 * synthesis stage, and building local image paths, along with the default values of the record
 * classes. Singers are added as shared pointers, and lookups go through the catalogue by id with a
 * defined fallback when something is missing. The fixture gives every test an empty catalogue
 * installed as the shared instance, and a data root in a temporary folder for the image paths.
 */
#include "works/bean/singer_center.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <thread>

#include "util/path_root_override.h"
#include "util/scoped_instance_override.h"

namespace cantiva {
namespace {

// Sets only the id and the font, the general model name; everything else keeps its default, which
// the fallback tests rely on.
std::shared_ptr<AISinger> MakeSinger(const QString& id, const QString& font) {
  auto singer = std::make_shared<AISinger>();
  singer->setHashId(id);
  singer->setFont(font);
  return singer;
}

std::shared_ptr<SingingMethod> MakeStyle(const QString& id) {
  auto style = std::make_shared<SingingMethod>();
  style->setId(id);
  return style;
}

// The order of the members matters: the roots need the temporary folder, and the override needs
// the catalogue. In reverse, the override is lifted before the catalogue it points to is
// destroyed.
class SingerCenterTest : public ::testing::Test {
 protected:
  QTemporaryDir temp_;
  ScopedPathRootOverride roots_{PathRoots{temp_.filePath("data"), temp_.filePath("app")}};
  SingerCenter catalogue_;
  ScopedInstanceOverride<SingerCenter> scoped_{&catalogue_};
};

TEST_F(SingerCenterTest, UnknownIdFallsBackToItself) {
  const QString id = "not-in-catalogue";
  EXPECT_EQ(SingerCenter::instance(), &catalogue_);
  EXPECT_FALSE(catalogue_.SingerIsExist(id));
  EXPECT_EQ(catalogue_.GetSingerById(id), nullptr);
  // An id that is not in the catalogue is handed back as the model name itself, by the general
  // getter and by each stage getter, so callers never get an empty name for it.
  EXPECT_EQ(catalogue_.GetFontById(id), id);
  EXPECT_EQ(catalogue_.GetFontPhoneById(id), id);
  EXPECT_EQ(catalogue_.GetFontPitchById(id, "style"), id);
  EXPECT_EQ(catalogue_.GetFontEnergyById(id), id);
  EXPECT_EQ(catalogue_.GetFontPowerById(id), id);
  EXPECT_EQ(catalogue_.GetFontWaveById(id), id);
  EXPECT_FALSE(catalogue_.SingerIsExist(""));
}

// For a known singer the stage getters return the stage's own model if it is set, otherwise the
// font.
TEST_F(SingerCenterTest, EmptyStageModelsFallBackToFont) {
  catalogue_.AddSinger(MakeSinger("s1", "base"));
  EXPECT_EQ(catalogue_.GetFontPhoneById("s1"), "base");
  EXPECT_EQ(catalogue_.GetFontEnergyById("s1"), "base");
  EXPECT_EQ(catalogue_.GetFontWaveById("s1"), "base");
  EXPECT_EQ(catalogue_.GetFontPitchById("s1", ""), "base");

  auto debug = MakeSinger("s2", "base2");
  debug->setFontPhone("phone");
  debug->setFontPitch("pitch");
  debug->setFontEnergy("energy");
  debug->setFontWave("wave");
  debug->addSingMethod(MakeStyle("style"));
  catalogue_.AddSinger(debug);
  EXPECT_EQ(catalogue_.GetFontPhoneById("s2"), "phone");
  // The singer's own pitch model wins even though the requested style exists; without it the
  // answer would be "style".
  EXPECT_EQ(catalogue_.GetFontPitchById("s2", "style"), "pitch");
  EXPECT_EQ(catalogue_.GetFontEnergyById("s2"), "energy");
  EXPECT_EQ(catalogue_.GetFontWaveById("s2"), "wave");
  // No power model was set, so this stage alone falls back to the font while the others use their
  // own.
  EXPECT_EQ(catalogue_.GetFontPowerById("s2"), "base2");
}

// Without a pitch model of the singer's own, the id of the style serves as the model name. An
// unknown or empty style takes the first one added, "pop", and the font is used only when the
// singer has no styles.
TEST_F(SingerCenterTest, PitchModelFollowsTheChosenStyle) {
  auto singer = MakeSinger("s1", "base");
  singer->addSingMethod(MakeStyle("pop"));
  singer->addSingMethod(MakeStyle("opera"));
  catalogue_.AddSinger(singer);
  EXPECT_EQ(catalogue_.GetFontPitchById("s1", "opera"), "opera");
  EXPECT_EQ(catalogue_.GetFontPitchById("s1", "jazz"), "pop");
  EXPECT_EQ(catalogue_.GetFontPitchById("s1", ""), "pop");
}

TEST_F(SingerCenterTest, DuplicateIdsFindTheFirst) {
  catalogue_.AddSinger(MakeSinger("dup", "first"));
  catalogue_.AddSinger(MakeSinger("dup", "second"));
  // Adding does not reject a repeated id: both entries stay in the list, and lookups return the
  // earlier one. Ids are compared with their case, so "DUP" finds nothing.
  EXPECT_EQ(catalogue_.GetSingerList().size(), 2);
  EXPECT_EQ(catalogue_.GetSingerById("dup")->getFont(), "first");
  EXPECT_EQ(catalogue_.GetFontById("dup"), "first");
  EXPECT_EQ(catalogue_.GetSingerById("DUP"), nullptr);
}

TEST_F(SingerCenterTest, AddSingerListReplacesTheList) {
  catalogue_.AddSinger(MakeSinger("old", "f"));
  // Unlike AddSinger, this call drops the earlier entries; "old" is no longer found afterwards.
  catalogue_.AddSingerList({MakeSinger("a", "f"), MakeSinger("b", "f")});
  const auto list = catalogue_.GetSingerList();
  ASSERT_EQ(list.size(), 2);
  EXPECT_EQ(list.at(0)->getHashId(), "a");
  EXPECT_FALSE(catalogue_.SingerIsExist("old"));
}

TEST_F(SingerCenterTest, RapSinger) {
  EXPECT_FALSE(catalogue_.HasRapSinger());
  catalogue_.AddSinger(MakeSinger("melody", "f"));
  EXPECT_FALSE(catalogue_.HasRapSinger());
  auto rapper = MakeSinger("rap", "f");
  rapper->setIsRap(true);
  catalogue_.AddSinger(rapper);
  EXPECT_TRUE(catalogue_.HasRapSinger());
}

TEST_F(SingerCenterTest, HeadImages) {
  // A path into the Qt resources, so the default picture needs no file in the data folder.
  const QString fallback = ":/img/singer/default_normal";
  EXPECT_EQ(AISinger::getDefaultHeadImg(), fallback);
  EXPECT_EQ(catalogue_.GetHeadImgBySingerId("unknown"), fallback);
  catalogue_.AddSinger(MakeSinger("no-image", "f"));
  EXPECT_EQ(catalogue_.GetHeadImgBySingerId("no-image"), fallback);

  auto singer = MakeSinger("s1", "f");
  // The hash becomes a file name: HeadImg folder, hash, ".png". No such file is written here, so
  // the path is given without a check that the image is there.
  singer->setTrackImageNormalHash("0cc175b9c0f1b6a831c399e269772661");
  catalogue_.AddSinger(singer);
  EXPECT_EQ(catalogue_.GetHeadImgBySingerId("s1"),
            QDir(temp_.filePath("data/HeadImg")).filePath("0cc175b9c0f1b6a831c399e269772661.png"));
}

// A hash is used as a file name, so one with a slash or a parent step could point outside HeadImg.
// The getters give an empty path for these.
TEST_F(SingerCenterTest, ImageHashesThatLeaveTheFolderAreRefused) {
  auto singer = MakeSinger("s1", "f");
  singer->setTrackImageNormalHash("../../escape");
  singer->setTrackImageOriginalHash("..");
  auto metadata = std::make_shared<SingerMetadata>();
  metadata->setTrackBackgroundHash("a/b");
  singer->setMetadataPtr(metadata);
  catalogue_.AddSinger(singer);
  EXPECT_EQ(singer->getLocalHeadImg(), "");
  EXPECT_EQ(singer->getLocalTrackOriginal(), "");
  EXPECT_EQ(singer->getLocalTrackImg(), "");
  // A refused head image ends in the default picture, but track images have no default and stay
  // empty.
  EXPECT_EQ(catalogue_.GetHeadImgBySingerId("s1"), AISinger::getDefaultHeadImg());
  EXPECT_EQ(catalogue_.GetTrackImgBySingerId("s1"), "");
}

// Goes through the steps of a track image: unknown singer, no metadata, metadata without a hash,
// and finally a hash. The first three all give an empty path.
TEST_F(SingerCenterTest, TrackImages) {
  catalogue_.AddSinger(MakeSinger("bare", "f"));
  EXPECT_EQ(catalogue_.GetTrackImgBySingerId("bare"), "");
  EXPECT_EQ(catalogue_.GetSingerById("bare")->getMetadataPtr(), nullptr);
  EXPECT_EQ(catalogue_.GetTrackImgBySingerId("unknown"), "");

  auto singer = MakeSinger("s1", "f");
  auto metadata = std::make_shared<SingerMetadata>();
  singer->setMetadataPtr(metadata);
  catalogue_.AddSinger(singer);
  EXPECT_EQ(catalogue_.GetTrackImgBySingerId("s1"), "");
  // Changed after the singer was added, and still seen by the next lookup, because the catalogue
  // shares the singer and its metadata instead of keeping copies.
  metadata->setTrackBackgroundHash("bg");
  EXPECT_EQ(catalogue_.GetTrackImgBySingerId("s1"),
            QDir(temp_.filePath("data/HeadImg")).filePath("bg.png"));
}

TEST_F(SingerCenterTest, ListIsASnapshotSafeAgainstConcurrentAppends) {
  // Adds singers from a second thread while the loop below reads, so the catalogue has to guard
  // its list itself.
  std::thread writer([this] {
    for (int i = 0; i < 200; ++i) catalogue_.AddSinger(MakeSinger(QString::number(i), "f"));
  });
  for (int i = 0; i < 200; ++i) {
    // The list is a value of its own, so later additions cannot disturb the loop over it.
    const auto snapshot = catalogue_.GetSingerList();
    for (const auto& singer : snapshot) EXPECT_NE(singer, nullptr);
    // The result is ignored, since it depends on how far the writer has come; the call is there to
    // read at the same time as the writes.
    catalogue_.SingerIsExist("199");
  }
  // Only after the writer has ended are the count and the last id certain.
  writer.join();
  EXPECT_EQ(catalogue_.GetSingerList().size(), 200);
  EXPECT_TRUE(catalogue_.SingerIsExist("199"));
}

// A new singer sings and does not rap, is neither third-party nor collected, and has no metadata,
// so callers must check that pointer before using it.
TEST(SingerRecordTest, Defaults) {
  const AISinger singer;
  EXPECT_EQ(singer.getGender(), Gender::kOther);
  EXPECT_EQ(singer.getAge(), 0);
  EXPECT_FALSE(singer.isThirdParty());
  EXPECT_FALSE(singer.isCollected());
  EXPECT_FALSE(singer.isRap());
  EXPECT_TRUE(singer.isSing());
  EXPECT_EQ(singer.getMetadataPtr(), nullptr);
  EXPECT_FLOAT_EQ(SingerMetadata().getVolume(), 0.0f);
  EXPECT_EQ(SingerMetaStatus().getLocation(), QPoint(0, 0));
}

struct TagsCase {
  QList<QString> tags;
  const char* sep;
  const char* expected;
};

void PrintTo(const TagsCase& c, std::ostream* os) {
  *os << c.tags.size() << " tags with \"" << c.sep << "\"";
}

class TagsWithSepTest : public ::testing::TestWithParam<TagsCase> {};

// The separator is passed without spaces; the joined text puts a space on each side of it.
TEST_P(TagsWithSepTest, JoinsTags) {
  SingerMetadata metadata;
  metadata.setTags(GetParam().tags);
  EXPECT_EQ(metadata.getTagsWithSep(GetParam().sep), QString::fromUtf8(GetParam().expected));
}

// No tags give an empty text, and a single tag gets no separator. With "|" nothing follows the
// last tag, while the two-character "//" leaves one space at the end: "a // b ".
INSTANTIATE_TEST_SUITE_P(Table, TagsWithSepTest,
                         ::testing::Values(TagsCase{{}, "|", ""}, TagsCase{{"流行"}, "|", "流行"},
                                           TagsCase{{"流行", "古风"}, "|", "流行 | 古风"},
                                           TagsCase{{"a", "b"}, "//", "a // b "}));

}  // namespace
}  // namespace cantiva
