/*
 * Checks how template songs are unpacked from a zip archive, matched with a JSON description and
 * returned in order. The first tests build small archives in the temporary directory and then
 * damage the unpacked files to see when they are restored. The later ones load the shipped archive
 * and parse its projects to check the songs themselves, down to single notes. LoadTemplateWorks
 * returns an optional, so a failed load differs from a load that finds no templates.
 */
#include "models/resource/resource_provider.h"

#include <JlCompress.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSignalSpy>

#include "hub_fixture.h"
#include "models/work/user_work_center.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/track/sing_track.h"
#include "works/project/project_file_manager.h"

namespace cantiva::test {
namespace {

// Builds a template archive of eight templates: a top folder with one folder per template and
// the description, nine entries in all.
class ResourceProviderTest : public HubFixture {
 protected:
  ResourceProviderTest() {
    source_ = dir_.filePath("source/template_projects_v2");
    for (int i = 0; i < 7; ++i) AddTemplate(QString("t%1").arg(i), {"song.mela3"});
    AddTemplate("中文模板", {"歌.mela3"});
    // The nine entries give eight works, because "missing" has no folder. The entry without a sort
    // counts as 0 and comes first, and t0 with sort 5 follows t1 to t4. The number among the
    // singers of t0 tests a value that is not text.
    SetDescription(R"([
      {"name":"t0","sort":5,"duration":30,"singers":["A",7],"styles":["pop"]},
      {"name":"t1","sort":1},{"name":"t2","sort":2},{"name":"t3","sort":3},
      {"name":"t4","sort":4},{"name":"t5","sort":6},{"name":"t6","sort":7},
      {"name":"中文模板"},{"name":"missing","sort":9}])");
  }

  void AddTemplate(const QString& name, const QStringList& files) {
    QDir().mkpath(source_ + "/" + name);
    for (const QString& file : files) {
      QFile project(source_ + "/" + name + "/" + file);
      // Opening for writing creates an empty file, which is enough because loading the list does
      // not parse the projects.
      project.open(QIODevice::WriteOnly);
    }
  }

  void SetDescription(const QByteArray& json) {
    QFile description(source_ + "/template_projects_v2_config.json");
    // WriteOnly empties an existing file, so a later call replaces the whole description.
    description.open(QIODevice::WriteOnly);
    description.write(json);
  }

  // Packs the source folder as it is now, so AddTemplate and SetDescription must be called before
  // this. The provider is built directly in the caller's object without being copied.
  ResourceProvider Provider() {
    const QString archive = dir_.filePath("archive.zip");
    QFile::remove(archive);
    // Packing the parent folder with its subfolders makes template_projects_v2 the top folder
    // inside the archive.
    JlCompress::compressDir(archive, dir_.filePath("source"), true);
    return ResourceProvider(archive, root());
  }

  QString root() const { return dir_.filePath("templates"); }
  QString unpacked() const { return root() + "/template_projects_v2"; }

  QString source_;
};

TEST_F(ResourceProviderTest, FirstLoadUnpacksAndSortsBySort) {
  const auto works = Provider().LoadTemplateWorks();
  ASSERT_TRUE(works.has_value());
  ASSERT_EQ(works->size(), 8);
  EXPECT_EQ(works->at(0)->get_sort(), 0);
  EXPECT_EQ(works->at(0)->get_file_path(), unpacked() + "/中文模板/歌.mela3");
  EXPECT_EQ(works->at(0)->get_duration(), 0);
  EXPECT_EQ(works->at(1)->get_file_path(), unpacked() + "/t1/song.mela3");
  // Sorts 0, 1, 2, 3 and 4 come before the 5 of t0, which puts it at index 5.
  const auto& t0 = works->at(5);
  EXPECT_EQ(t0->get_duration(), 30);
  // The number 7 becomes an empty name instead of being dropped, so the list keeps its length.
  EXPECT_EQ(t0->get_singers(), QStringList({"A", ""}));
  EXPECT_EQ(t0->get_styles(), QStringList({"pop"}));
  EXPECT_TRUE(QFile::exists(root() + "/template_projects_v2.zip"));
}

TEST_F(ResourceProviderTest, LosingOneTemplateUnpacksAgainButAHiddenFileDoesNot) {
  ResourceProvider provider = Provider();
  ASSERT_TRUE(provider.LoadTemplateWorks());
  QFile hidden(unpacked() + "/.hidden");
  hidden.open(QIODevice::WriteOnly);
  hidden.close();
  ASSERT_TRUE(provider.LoadTemplateWorks());
  QFile::remove(hidden.fileName());
  // An added file works as a probe: if it is still there after a load, nothing was unpacked again,
  // and if it is gone, the folder was replaced.
  QFile marker(unpacked() + "/t1/marker");
  marker.open(QIODevice::WriteOnly);
  marker.close();
  ASSERT_TRUE(provider.LoadTemplateWorks());
  EXPECT_TRUE(QFile::exists(marker.fileName()));

  // One missing template is enough to replace the whole set, which also clears the probe in t1.
  QDir(unpacked() + "/t2").removeRecursively();
  ASSERT_EQ(provider.LoadTemplateWorks()->size(), 8);
  EXPECT_FALSE(QFile::exists(marker.fileName()));
  EXPECT_TRUE(QFile::exists(unpacked() + "/t2/song.mela3"));
}

TEST_F(ResourceProviderTest, AnyLostTemplateOrFileOfALargerSetIsRestored) {
  // With t7 there are nine templates, so losing one leaves eight, as many as the basic set has. A
  // check against that fixed number would not notice the loss. The description does not name t7,
  // yet it must be restored.
  AddTemplate("t7", {"song.mela3"});
  ResourceProvider provider = Provider();
  ASSERT_TRUE(provider.LoadTemplateWorks());
  QDir(unpacked() + "/t7").removeRecursively();
  ASSERT_TRUE(provider.LoadTemplateWorks());
  EXPECT_TRUE(QFile::exists(unpacked() + "/t7/song.mela3"));
  // The folder remains and only its project file is gone, so counting folders would not be enough.
  QFile::remove(unpacked() + "/t3/song.mela3");
  ASSERT_TRUE(provider.LoadTemplateWorks());
  EXPECT_TRUE(QFile::exists(unpacked() + "/t3/song.mela3"));
}

TEST_F(ResourceProviderTest, FirstProjectByCaseInsensitiveName) {
  // Added to the song.mela3 already in t3. Without regard to case, the two names starting with A
  // are equal and come before b and song, and A.mela3 is the one expected. The extension in
  // capitals belongs to the same tie.
  AddTemplate("t3", {"b.mela3", "A.mela3", "a.MELA3"});
  const auto works = Provider().LoadTemplateWorks();
  ASSERT_TRUE(works);
  // Looked up by its sort number, so the test does not depend on where t3 stands in the list.
  const auto t3 =
      std::find_if(works->begin(), works->end(), [](const auto& w) { return w->get_sort() == 3; });
  ASSERT_NE(t3, works->end());
  EXPECT_EQ((*t3)->get_file_path(), unpacked() + "/t3/A.mela3");
}

TEST_F(ResourceProviderTest, DescriptionRules) {
  // An empty array is a valid description and gives an empty list. One entry without a name fails
  // the whole load, even beside a valid t0, and so does an object in place of the array.
  SetDescription("[]");
  EXPECT_EQ(Provider().LoadTemplateWorks()->size(), 0);
  // Removing the unpacked folder keeps the next load from being answered with the earlier
  // description.
  QDir(root()).removeRecursively();
  SetDescription(R"([{"name":"t0"},{"sort":1}])");
  EXPECT_FALSE(Provider().LoadTemplateWorks());
  QDir(root()).removeRecursively();
  SetDescription(R"({"name":"t0"})");
  EXPECT_FALSE(Provider().LoadTemplateWorks());
}

TEST_F(ResourceProviderTest, RequestOnTheHubIsAnswered) {
  // The provider lives on the test's thread, so the request is handled inside the emit and the
  // reply can be counted without waiting.
  ResourceProvider provider = Provider();
  QSignalSpy replies(hub_.get(), &ModelProvider::SnRepLoadTemplateWorksSuccessByResource);
  emit hub_->SnReqLoadTemplateWorksByResource();
  ASSERT_EQ(replies.size(), 1);
  EXPECT_EQ(replies.at(0).at(0).value<QList<std::shared_ptr<TemplateWorkInfo>>>().size(), 8);
}

}  // namespace
}  // namespace cantiva::test

namespace cantiva::test {
namespace {

using ShippedTemplatesTest = HubFixture;

TEST_F(ShippedTemplatesTest, UnpackAndOpenWithTheirAccompaniment) {
  // The provider is a temporary that ends with this statement; the works are held by shared
  // pointers and the unpacked files stay in the test's directory.
  const auto works =
      ResourceProvider(ResourceProvider::kArchiveResource, dir_.filePath("t")).LoadTemplateWorks();
  ASSERT_TRUE(works.has_value());
  ASSERT_GE(works->size(), 9);
  for (const auto& work : *works) {
    WorksParseError error;
    const auto song = ProjectFileManager().ParseWorkFile(work->get_file_path(), &error);
    ASSERT_TRUE(song) << work->get_file_path().toStdString() << " " << error.code();
    // One track is the voice and the other its accompaniment.
    EXPECT_EQ(song->TrackSize(), 2) << work->get_file_path().toStdString();
  }
}

// What a user opens to learn from: a Chinese song of 20 to 60 seconds as the list says, sung
// by the default singer on a named track in a block named after the song, with a Chinese
// character and its reading on every note, beside a named accompaniment.
TEST_F(ShippedTemplatesTest, EveryTemplateIsAChineseSongWithNamedTracksAndLyricsOnEveryNote) {
  // The anchors make the whole text consist of characters from U+4E00 to U+9FFF, so one space,
  // digit or Latin letter fails it.
  static const QRegularExpression kChinese(QStringLiteral("^[\\x{4e00}-\\x{9fff}]+$"));
  const auto works =
      ResourceProvider(ResourceProvider::kArchiveResource, dir_.filePath("t")).LoadTemplateWorks();
  ASSERT_TRUE(works.has_value());
  ASSERT_EQ(works->size(), 9);
  for (const auto& work : *works) {
    // The file name without its last extension is the song's title, which the block names are
    // compared with below.
    const QString name = QFileInfo(work->get_file_path()).completeBaseName();
    SCOPED_TRACE(name.toStdString());
    EXPECT_TRUE(kChinese.match(name).hasMatch());
    ASSERT_FALSE(work->get_styles().isEmpty());
    for (const QString& style : work->get_styles()) {
      EXPECT_TRUE(kChinese.match(style).hasMatch()) << style.toStdString();
    }
    EXPECT_EQ(work->get_singers(), QStringList{QString::fromUtf8("默认歌手")});
    const auto song = UserWorkCenter::ParseWorkFile(work->get_file_path());
    ASSERT_TRUE(song);
    // The song's length is in ticks, so the tempo map has to turn it into seconds before it can be
    // compared with the listed duration, which may differ by one second.
    const double seconds = song->tempo_map().TickToSeconds(song->duration());
    EXPECT_GE(seconds, 20.0);
    EXPECT_LE(seconds, 60.0);
    EXPECT_NEAR(work->get_duration(), seconds, 1.0);
    for (int i = 0; i < song->TrackSize(); ++i) {
      EXPECT_FALSE(song->GetTrackByIndex(i)->name().isEmpty()) << "track " << i;
    }
    const auto sung = song->GetAllSingTrack();
    ASSERT_EQ(sung.size(), 1);
    // The cast gives null for a track of another kind, which the next check stops at before the
    // singer is read.
    const auto voice = std::dynamic_pointer_cast<SingTrack>(sung.front());
    ASSERT_TRUE(voice);
    EXPECT_EQ(voice->singer_id(), UserWorkCenter::kDefaultSingerId);
    // Without a count, the checks inside the loops would pass on a track that has no notes. The
    // shortest melody written below has 20 notes a verse, 40 in two verses, so it clears the limit
    // of 32.
    int notes = 0;
    for (const auto& pattern : voice->patterns()) {
      const auto sing = std::dynamic_pointer_cast<SingPattern>(pattern);
      ASSERT_TRUE(sing);
      EXPECT_EQ(sing->name(), name);
      for (const auto& note : sing->notes()) {
        ++notes;
        // QString counts UTF-16 units, and each character of the accepted range takes exactly one,
        // so size 1 means one character.
        EXPECT_EQ(note->lyric().size(), 1) << "note at " << note->pos();
        EXPECT_TRUE(kChinese.match(note->lyric()).hasMatch()) << "note at " << note->pos();
        EXPECT_FALSE(note->pronouncing().isEmpty()) << "note at " << note->pos();
      }
    }
    EXPECT_GE(notes, 32);
  }
}

// Each template's melody as MIDI numbers, worked out from its key and its scale degrees, one
// list per line; every verse sings it once. The degrees marked an octave up or down are where
// a slip in the generator shows first.
const QMap<QString, QList<QList<int>>>& WrittenMelodies() {
  // Built once on the first call and kept until the program ends, so the returned reference stays
  // valid. The keys must equal the base names of the project files.
  static const QMap<QString, QList<QList<int>>> melodies{
      {QString::fromUtf8("数星星"),
       {{72, 76, 79, 79, 81, 79, 76},
        {74, 76, 77, 77, 76, 74, 72},
        {79, 79, 81, 81, 79, 76, 74},
        {72, 74, 76, 79, 76, 74, 72}}},
      {QString::fromUtf8("清晨散步"),
       {{65, 67, 69, 72, 69, 67},
        {69, 72, 74, 77, 74, 72},
        {74, 72, 69, 67, 65, 67},
        {69, 67, 65, 67, 62, 65}}},
      {QString::fromUtf8("夜色里"),
       {{69, 69, 72, 72, 76, 76, 72, 69},
        {67, 67, 71, 71, 74, 74, 72, 71},
        {69, 69, 72, 72, 76, 76, 77, 76},
        {74, 72, 71, 67, 69, 69, 69, 69}}},
      {QString::fromUtf8("阳光正好"),
       {{62, 67, 69, 71, 71, 69, 67},
        {67, 69, 71, 74, 74, 76, 74},
        {76, 76, 74, 71, 69, 71, 74},
        {71, 69, 67, 69, 71, 69, 67}}},
      {QString::fromUtf8("静静听"),
       {{66, 69, 71, 69, 66}, {64, 66, 69, 66, 64}, {62, 64, 66, 59, 57}, {64, 66, 64, 62, 62}}},
      {QString::fromUtf8("下雨天"),
       {{68, 68, 66, 64, 66, 68, 71},
        {73, 71, 68, 66, 64, 66, 68},
        {71, 71, 73, 76, 73, 71, 68},
        {66, 68, 71, 68, 66, 66, 64}}},
      {QString::fromUtf8("城市灯光"),
       {{72, 72, 72, 74, 76, 79, 79, 76},
        {74, 74, 74, 76, 74, 72, 69, 72},
        {72, 72, 72, 74, 76, 79, 81, 79},
        {76, 76, 74, 74, 72, 69, 72, 72}}},
      {QString::fromUtf8("远方的路"),
       {{62, 67, 67, 69, 71, 69, 67},
        {67, 71, 74, 74, 76, 74, 71},
        {76, 76, 74, 71, 74, 71, 69},
        {71, 69, 67, 64, 69, 69, 67}}},
      {QString::fromUtf8("春天来了"),
       {{65, 65, 69, 72, 74, 72},
        {74, 74, 72, 69, 67, 69},
        {72, 72, 69, 67, 65, 67},
        {67, 69, 67, 65, 62, 65}}},
  };
  return melodies;
}

TEST_F(ShippedTemplatesTest, EveryTemplateSingsItsWrittenMelodyVerseAfterVerse) {
  // The four lines are joined and repeated for each verse: a song with 7 notes a line has 28 a
  // verse and must hold 56 in all.
  constexpr int kVerses = 2;
  const auto works =
      ResourceProvider(ResourceProvider::kArchiveResource, dir_.filePath("t")).LoadTemplateWorks();
  ASSERT_TRUE(works.has_value());
  ASSERT_EQ(works->size(), WrittenMelodies().size());
  for (const auto& work : *works) {
    const QString name = QFileInfo(work->get_file_path()).completeBaseName();
    SCOPED_TRACE(name.toStdString());
    // Needed before value() below, which gives an empty list for an unknown name. Together with
    // the equal sizes it ties each template to a written melody.
    ASSERT_TRUE(WrittenMelodies().contains(name)) << "a template with no written melody";
    QList<int> expected;
    for (int verse = 0; verse < kVerses; ++verse) {
      for (const QList<int>& line : WrittenMelodies().value(name)) expected.append(line);
    }
    const auto song = UserWorkCenter::ParseWorkFile(work->get_file_path());
    ASSERT_TRUE(song);
    QList<int> sung;
    for (const auto& track : song->GetAllSingTrack()) {
      const auto voice = std::dynamic_pointer_cast<SingTrack>(track);
      ASSERT_TRUE(voice);
      for (const auto& pattern : voice->patterns()) {
        const auto sing = std::dynamic_pointer_cast<SingPattern>(pattern);
        ASSERT_TRUE(sing);
        // Pitches are gathered in the stored order of blocks and notes, so a swapped pair fails
        // just as a wrong pitch does.
        for (const auto& note : sing->notes()) sung.append(note->pitch());
      }
    }
    EXPECT_EQ(sung, expected);
  }
}

TEST_F(ShippedTemplatesTest, LosingAnyShippedTemplateFolderRestoresIt) {
  ResourceProvider provider(ResourceProvider::kArchiveResource, dir_.filePath("t"));
  const auto works = provider.LoadTemplateWorks();
  // The test for an empty list protects back(), which must not be called on one.
  ASSERT_TRUE(works.has_value() && !works->isEmpty());
  // The path is copied before its folder is deleted, so the same file can be looked for after the
  // second load.
  const QString lost = works->back()->get_file_path();
  QFileInfo(lost).dir().removeRecursively();
  ASSERT_TRUE(provider.LoadTemplateWorks());
  EXPECT_TRUE(QFile::exists(lost));
}

}  // namespace
}  // namespace cantiva::test
