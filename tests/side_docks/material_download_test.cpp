/*
 * Follows a material from the click on its button to the file on disk, and on to import and drag.
 * The service hands out files whose digests are written into the records, and the fixture logs
 * each download request in asked_, so tests can compare request, file content and button status.
 * Failures are staged by changing what is served after the record was built: a missing file, a cut
 * transfer or other bytes. Each of them must end in a toast, a button back at not downloaded and
 * no file under the final name.
 */
#include <QFile>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include "material_fixture.h"
#include "models/network/material_data.h"
#include "util/path_utils.h"
#include "view/material/material_drag_data.h"

namespace cantiva::test {
namespace {

constexpr char kSong[] = "song bytes of the accompaniment";
constexpr char kMidi[] = "MThd midi bytes";
constexpr char kSample[] = "sample bytes";

class MaterialDownloadTest : public MaterialFixture {
 protected:
  // A file that can't be opened reads as empty, so comparing it with the expected bytes fails
  // instead of stopping the test.
  static QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  static QString BgmFile(const QString& name) {
    return PathUtils::GetMaterialBgmPath() + "/" + name;
  }
  // Waits for any text at all, so an earlier message has to be dismissed first. A timeout is
  // recorded as a failure, but the test goes on.
  void WaitForToast() {
    EXPECT_TRUE(WaitFor([&] { return !ToastText().isEmpty(); }, 15000));
  }
};

TEST_F(MaterialDownloadTest, AnAccompanimentDownloadsIntoItsFolderTaggedWithItsDigest) {
  ASSERT_TRUE(service_);
  const QJsonObject song = Accompaniment("Song", "x.mp3", kSong);
  Open({song}, 1, 0);
  MaterialDataItem* row = BgmRow(0);
  EXPECT_EQ(row->button()->status(), MaterialItemBtn::NotDownloaded);
  ClickButton(row);
  // Checked right after the click, before any waiting, so the button must change at once and not
  // on the first reply.
  EXPECT_EQ(row->button()->status(), MaterialItemBtn::Downloading);
  ASSERT_TRUE(WaitForStatus(row, MaterialItemBtn::Ready));
  ASSERT_EQ(asked_.size(), 1);
  EXPECT_EQ(asked_[0].url, FileUrl("x.mp3"));
  EXPECT_EQ(asked_[0].path, BgmFile("Song.mp3"));
  EXPECT_EQ(asked_[0].type, NetworkProvider::DOWNLOAD_MATERIAL_AUDITION);
  // The digest from the record travels as the request's tag.
  EXPECT_EQ(asked_[0].tag, song["metadata"]["md5"].toString());
  EXPECT_EQ(Read(BgmFile("Song.mp3")), kSong);
  // A finished download leaves the arc as a full circle.
  EXPECT_EQ(row->button()->progress_angle(), 360);
}

TEST_F(MaterialDownloadTest, ARhythmPatternIsReadyOnlyOnceItsSampleArrivedToo) {
  ASSERT_TRUE(service_);
  const QJsonObject pattern = RhythmPattern("Flow", kMidi, kSample);
  // Holding back the sample opens a gap in which the MIDI file is already on disk. The 300 ms
  // pause below falls well inside these 1500 ms, so a row that became ready on the first file
  // alone would be caught.
  service_->Script("/files/Flow.mp3", {{"delay_ms", 1500}});
  Open({pattern}, 0, 1);
  MaterialDataItem* row = BeatRow(0);
  ClickButton(row);
  ASSERT_TRUE(
      WaitFor([&] { return QFile::exists(PathUtils::GetMaterialBeatPath() + "/Flow.mid"); }));
  QTest::qWait(300);
  EXPECT_EQ(row->button()->status(), MaterialItemBtn::Downloading);
  // Clicks while downloading ask for nothing more.
  ClickButton(row);
  EXPECT_EQ(asked_.size(), 2);
  ASSERT_TRUE(WaitForStatus(row, MaterialItemBtn::Ready));
  // Still two after completion: one request for the MIDI file and one for the sample, each with
  // its own folder, type and digest.
  ASSERT_EQ(asked_.size(), 2);
  EXPECT_EQ(asked_[0].path, PathUtils::GetMaterialBeatPath() + "/Flow.mid");
  EXPECT_EQ(asked_[0].type, NetworkProvider::DOWNLOAD_MATERIAL_RHYTHM);
  EXPECT_EQ(asked_[0].tag, pattern["metadata"]["md5"].toString());
  EXPECT_EQ(asked_[1].path, PathUtils::GetMaterialAuditionPath() + "/Flow.mp3");
  EXPECT_EQ(asked_[1].type, NetworkProvider::DOWNLOAD_MATERIAL_AUDITION);
  EXPECT_EQ(asked_[1].tag, pattern["metadata"]["sample_md5"].toString());
  EXPECT_EQ(Read(PathUtils::GetMaterialAuditionPath() + "/Flow.mp3"), kSample);
}

TEST_F(MaterialDownloadTest, AFailedDownloadTellsTheUserAndAClickTriesAgain) {
  ASSERT_TRUE(service_);
  QJsonObject song = Accompaniment("Song", "x.mp3", kSong);
  // Building the record has already put the file in place. Removing it afterwards makes the
  // download fail while the record keeps a valid digest for the second attempt.
  QFile::remove(service_->folder() + "/served/x.mp3");
  Open({song}, 1, 0);
  MaterialDataItem* row = BgmRow(0);
  ClickButton(row);
  WaitForToast();
  EXPECT_EQ(ToastText(), "下载资源失败");
  EXPECT_EQ(ToastLevel(), ToastMsg::TOAST_INFO);
  EXPECT_EQ(row->button()->status(), MaterialItemBtn::NotDownloaded);
  EXPECT_EQ(row->button()->progress_angle(), 0);

  // Serves the same bytes again, so the digest in the unchanged record matches on the retry.
  ServeFile("x.mp3", kSong);
  EXPECT_FALSE(QFile::exists(BgmFile("Song.mp3")));
  ClickButton(row);
  ASSERT_TRUE(WaitForStatus(row, MaterialItemBtn::Ready));
  EXPECT_EQ(asked_.size(), 2);
  EXPECT_EQ(Read(BgmFile("Song.mp3")), kSong);
}

TEST_F(MaterialDownloadTest, ACutOffFileIsAFailure) {
  ASSERT_TRUE(service_);
  const QByteArray big(64 * 1024, 'b');
  Open({Accompaniment("Big", "big.mp3", big)}, 1, 0);
  // Only 1000 of the 65536 bytes arrive, so the transfer starts normally and breaks off in the
  // middle.
  service_->Script("/files/big.mp3", {{"cut_unranged_after_bytes", 1000}});
  ClickButton(BgmRow(0));
  WaitForToast();
  EXPECT_EQ(ToastText(), "下载资源失败");
  EXPECT_EQ(BgmRow(0)->button()->status(), MaterialItemBtn::NotDownloaded);
  EXPECT_FALSE(QFile::exists(BgmFile("Big.mp3")));
}

TEST_F(MaterialDownloadTest, AFileWithAnotherDigestIsDeletedAndNeverReady) {
  ASSERT_TRUE(service_);
  QJsonObject song = Accompaniment("Song", "x.mp3", kSong);
  // Has to come after Accompaniment, which writes the right bytes under this name. The record
  // keeps the digest of kSong while the service now hands out something else.
  ServeFile("x.mp3", "damaged bytes");
  Open({song}, 1, 0);
  ClickButton(BgmRow(0));
  WaitForToast();
  EXPECT_EQ(ToastText(), "下载资源失败");
  EXPECT_EQ(BgmRow(0)->button()->status(), MaterialItemBtn::NotDownloaded);
  EXPECT_FALSE(QFile::exists(BgmFile("Song.mp3")));
}

TEST_F(MaterialDownloadTest, ATitleThatLeavesItsFolderDownloadsNothing) {
  ASSERT_TRUE(service_);
  // Joined to the folder, this title would give a path one level up, outside the accompaniments.
  QJsonObject escaping = Accompaniment("../x", "x.mp3", kSong);
  QJsonObject slashed = Accompaniment("fine", "x.mp3", kSong);
  // Here the title is harmless, but the text after the address's last dot is "d/x", which contains
  // a slash and can't serve as a file extension.
  slashed["url"] = service_->base_url() + "/files.d/x";
  Open({escaping, slashed}, 2, 0);
  for (int index : {0, 1}) {
    ClickButton(BgmRow(index));
    // Read without waiting: the refusal happens within the click itself, before any request is
    // made.
    EXPECT_EQ(ToastText(), "下载资源失败");
    EXPECT_EQ(BgmRow(index)->button()->status(), MaterialItemBtn::NotDownloaded);
    // Without this, the second round could pass on the text left over from the first.
    DismissToast();
  }
  // Gives a stray request time to show up before its absence is checked.
  QTest::qWait(200);
  EXPECT_TRUE(asked_.isEmpty());
  EXPECT_TRUE(service_->RequestsTo("/files").isEmpty());
  EXPECT_FALSE(QFile::exists(PathUtils::GetMaterialBgmPath() + "/../x.mp3"));
}

TEST_F(MaterialDownloadTest, RepliesOfAnotherRecordWithTheSameDigestAreNotTaken) {
  ASSERT_TRUE(service_);
  // Two records of one file; only the clicked one downloads.
  Open({Accompaniment("One", "x.mp3", kSong), Accompaniment("Two", "x.mp3", kSong)}, 2, 0);
  // Both records share address and digest, so the digest alone can't tell whose reply arrived. Row
  // 1 would turn ready too if it went by the tag only.
  ClickButton(BgmRow(0));
  ASSERT_TRUE(WaitForStatus(BgmRow(0), MaterialItemBtn::Ready));
  EXPECT_EQ(BgmRow(1)->button()->status(), MaterialItemBtn::NotDownloaded);
}

TEST_F(MaterialDownloadTest, AMaterialAlreadyOnDiskStartsReady) {
  ASSERT_TRUE(service_);
  QFile file(BgmFile("Song.mp3"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(kSong);
  file.close();
  QJsonObject unchecked = Accompaniment("Song", "x.mp3", kSong);
  unchecked["title"] = "Song";
  QJsonObject no_digest = unchecked;
  // Replaces the whole metadata object, which drops the digest. The title stays the same, so both
  // records point to the same local file and differ only in whether it can be verified.
  no_digest["metadata"] = QJsonObject{{"file_size", 3}};
  // A rhythm pattern whose sample is missing is not present.
  QJsonObject pattern = RhythmPattern("Half", kMidi, kSample);
  // Only the MIDI half is written, so the pattern must still count as not downloaded.
  QFile midi(PathUtils::GetMaterialBeatPath() + "/Half.mid");
  ASSERT_TRUE(midi.open(QIODevice::WriteOnly));
  midi.write(kMidi);
  midi.close();
  Open({unchecked, no_digest, pattern}, 2, 1);
  ASSERT_TRUE(WaitFor([&] {
    return BgmRow(0)->button()->status() == MaterialItemBtn::Ready ||
           BgmRow(1)->button()->status() == MaterialItemBtn::Ready;
  }));
  QTest::qWait(200);
  // The two accompaniments have equal default tempos, so the test doesn't assume which comes
  // first; it finds the one with a digest by asking the row's data.
  const bool first_has_digest = !BgmRow(0)->data()->getMd5().isEmpty();
  EXPECT_EQ(BgmRow(first_has_digest ? 0 : 1)->button()->status(), MaterialItemBtn::Ready);
  EXPECT_EQ(BgmRow(first_has_digest ? 1 : 0)->button()->status(), MaterialItemBtn::NotDownloaded);
  EXPECT_EQ(BeatRow(0)->button()->status(), MaterialItemBtn::NotDownloaded);
}

TEST_F(MaterialDownloadTest, WithoutAFileLengthTheArcStaysEmpty) {
  ASSERT_TRUE(service_);
  QJsonObject song = Accompaniment("Song", "x.mp3", kSong);
  QJsonObject metadata = song["metadata"].toObject();
  metadata["file_size"] = 0;
  song["metadata"] = metadata;
  Open({song}, 1, 0);
  // Keeps the largest angle seen at any progress signal, since the final angle alone would miss an
  // arc that grew and was then reset.
  int widest = 0;
  QObject::connect(hub_.get(), &ModelProvider::SnRepDownloadProgressChangedByNet, &receiver_,
                   [&] { widest = std::max(widest, BgmRow(0)->button()->progress_angle()); });
  ClickButton(BgmRow(0));
  ASSERT_TRUE(WaitForStatus(BgmRow(0), MaterialItemBtn::Ready));
  EXPECT_EQ(widest, 0);
  EXPECT_EQ(BgmRow(0)->button()->progress_angle(), 0);
}

TEST_F(MaterialDownloadTest, ADoubleClickImportsAPresentMaterialOnly) {
  ASSERT_TRUE(service_);
  Open({RhythmPattern("Flow", kMidi, kSample)}, 0, 1);
  MaterialDataItem* row = BeatRow(0);
  QSignalSpy imports(&tracks_, &TrackModuleService::SnMaterialImportMidiOrAudio);
  // Nothing is on disk yet, so the double click must only show the hint to download first.
  QTest::mouseDClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(200, 20));
  EXPECT_EQ(ToastText(), "请先下载此素材");
  EXPECT_EQ(ToastLevel(), ToastMsg::TOAST_NORMAL);
  DismissToast();

  ClickButton(row);
  ASSERT_TRUE(WaitForStatus(row, MaterialItemBtn::Ready));
  // Tests both sides of the boundary: an x equal to the column width still belongs to the button
  // and imports nothing, while one pixel further right imports the material.
  QTest::mouseDClick(row, Qt::LeftButton, Qt::NoModifier,
                     QPoint(MaterialDataItem::kButtonColumnWidth, 20));
  EXPECT_TRUE(imports.isEmpty());
  EXPECT_TRUE(ToastText().isEmpty());
  QTest::mouseDClick(row, Qt::LeftButton, Qt::NoModifier,
                     QPoint(MaterialDataItem::kButtonColumnWidth + 1, 20));
  ASSERT_EQ(imports.size(), 1);
  // The MIDI file is what gets imported; the sample serves for listening only. The record carries
  // no tempo, so the default of 120 is passed along.
  EXPECT_EQ(imports[0][0].toString(), PathUtils::GetMaterialBeatPath() + "/Flow.mid");
  EXPECT_EQ(imports[0][1].toString(), "flow");
  EXPECT_EQ(imports[0][2].toString(), "Flow");
  EXPECT_FLOAT_EQ(imports[0][3].toFloat(), 120.0F);
}

TEST_F(MaterialDownloadTest, TheDragDataCarriesTheLocalFileAndTheRecordsProperties) {
  MaterialData pattern;
  pattern.setType("flow");
  pattern.setTitle("Flow");
  pattern.setBpm(92.5F);
  // The function returns a raw pointer, and the test takes ownership of it.
  std::unique_ptr<QMimeData> data(CreateMaterialMimeData(pattern, "/tmp/m/Flow.mid"));
  ASSERT_EQ(data->urls().size(), 1);
  EXPECT_EQ(data->urls()[0], QUrl::fromLocalFile("/tmp/m/Flow.mid"));
  // The stored type is checked separately because toFloat would also convert a double or a string.
  EXPECT_EQ(data->property("bpm").metaType(), QMetaType::fromType<float>());
  EXPECT_FLOAT_EQ(data->property("bpm").toFloat(), 92.5F);
  EXPECT_EQ(data->property("type").toString(), "flow");
  EXPECT_EQ(data->property("title").toString(), "Flow");
}

}  // namespace
}  // namespace cantiva::test
