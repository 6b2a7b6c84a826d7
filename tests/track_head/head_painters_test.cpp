/*
 * Checks what the heads and their parts paint, mostly by grabbing a widget into an image and
 * looking at its pixels. The first tests use the fill rule, the label and the icon loader on their
 * own. The later ones open real heads and emit the singer and audio signals, to see that only the
 * heads concerned react. Images are compared within one run, so no reference pictures are needed.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmapCache>
#include <QTest>

#include "head_fixture.h"
#include "log_capture.h"
#include "models/singer/singer_handle.h"
#include "song_builder.h"
#include "util/path_utils.h"
#include "view/track/head/head_fill.h"
#include "view/track/head/icon_pixmap.h"
#include "view/track/head/singer_head_label.h"
#include "view/track/head/volume_set_widget.h"
#include "works/bean/ai_singer.h"

namespace cantiva::test {
namespace {

constexpr char kTrackColor[] = "#12ab34";
constexpr QRgb kAudioBars = 0x55BEF0;

class HeadPaintersTest : public HeadTest {
 protected:
  static QImage Rendered(QWidget& widget) { return widget.grab().toImage(); }

  // Whether at least one pixel has this colour. The mask drops alpha, so colours are given as
  // plain 0xRRGGBB.
  static bool Shows(const QImage& image, QRgb colour) {
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if ((image.pixel(x, y) & 0xFFFFFF) == colour) return true;
      }
    }
    return false;
  }

  // Gives the singer a head image name; the file is not on disk until WriteAvatar.
  static QString AvatarPath(AISinger& singer) {
    singer.setTrackImageNormalHash(QStringLiteral("avatar-") + singer.getHashId());
    return singer.getLocalHeadImg();
  }
  // Returns void because ASSERT_* needs that. A failed assertion leaves only this helper, and the
  // calling test goes on.
  static void WriteAvatar(const QString& path) {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::green);
    // QImage::save() does not create missing folders.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    ASSERT_TRUE(image.save(path, "PNG"));
  }
};

TEST_F(HeadPaintersTest, TheFillFollowsRecordThenSelectionThenHover) {
  const QString color = QString::fromLatin1(kTrackColor);
  const struct {
    const char* name;
    HeadFlags flags;
    QRgb fill;
    double opacity;
  } cases[] = {
      {"record wins over selection", {true, true, false}, 0xFF3A3A, 0.38},
      {"selected and hovered", {false, true, true}, 0x12AB34, 0.3},
      {"hovered", {false, false, true}, 0x3F4244, 1},
      {"idle", {false, false, false}, 0x25282B, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const HeadFill fill = HeadFillFor(c.flags, color);
    // The colour is compared without alpha, as the opacity is a separate value of the fill.
    EXPECT_EQ(fill.color.rgb() & 0xFFFFFF, c.fill);
    EXPECT_DOUBLE_EQ(fill.opacity, c.opacity);
  }
}

TEST_F(HeadPaintersTest, TheDragOverlaysReplaceTheAvatarWithTheirOwnTexts) {
  const auto audio = AddAudioTrack(work());
  audio->set_color(QString::fromLatin1(kTrackColor));
  SingerHeadLabel label(nullptr);
  label.resize(32, 32);
  label.SetTrack(audio);
  // Shows that the bars are there to begin with; without this, their absence under the overlays
  // would prove nothing.
  EXPECT_TRUE(Shows(Rendered(label), kAudioBars));
  QList<QImage> overlays;
  for (auto type : {SingerHeadLabel::kSwitchSinger, SingerHeadLabel::kInsertBelow,
                    SingerHeadLabel::kInsertAbove}) {
    SCOPED_TRACE(type);
    label.setType(type);
    const QImage image = Rendered(label);
    EXPECT_FALSE(Shows(image, kAudioBars));
    // The ring in the track's colour, at the top centre of the inscribed circle.
    EXPECT_EQ(image.pixel(16, 1) & 0xFFFFFF, 0x12AB34u);
    // Each overlay is compared with those before it, so all three pairs are covered and two types
    // cannot share one picture.
    for (const QImage& other : overlays) EXPECT_NE(image, other);
    overlays.append(image);
  }

  SingerHeadLabel bare(nullptr);
  bare.resize(32, 32);
  bare.setType(SingerHeadLabel::kSwitchSinger);
  const QImage only_fill = Rendered(bare);
  // With no track there is no colour for a ring, so the spot where it would run looks like the
  // centre.
  EXPECT_EQ(only_fill.pixel(16, 1), only_fill.pixel(16, 16));
}

TEST_F(HeadPaintersTest, AnUnreadableImageGivesOnePixelAWarningAndNoCacheEntry) {
  const QString path = dir_.path() + QStringLiteral("/missing.png");
  LogCapture log;
  const QPixmap pixmap = GetIconPixmap(path, -1, -1);
  EXPECT_EQ(pixmap.size(), QSize(1, 1));
  EXPECT_TRUE(
      log.Contains(google::GLOG_WARNING, ("Error loading icon pixmap " + path).toStdString()));
  QPixmap cached;
  // The key is the path followed by the two requested sizes. Caching the failure would keep the
  // one-pixel result even after the file arrives, which is the very case the avatar test below
  // goes through.
  EXPECT_FALSE(QPixmapCache::find(path + QStringLiteral("-1_-1"), &cached));
}

TEST_F(HeadPaintersTest, TheAvatarReadySignalReloadsEveryHeadOfThatSingerFromOneCachedImage) {
  const auto singer = singers_.GetSingerById(QString::fromLatin1(kAnn));
  const QString path = AvatarPath(*singer);
  AddSingTrack(work(), kAnn);
  AddSingTrack(work(), kAnn);
  AddSingTrack(work(), kBea);
  OpenHeads();
  // The avatar has a name but no file yet, so both of Ann's heads hold the one-pixel pixmap.
  for (int index = 0; index < 2; ++index) {
    EXPECT_EQ(head(index).form().item_head_->pixmap().size(), QSize(1, 1)) << index;
  }
  WriteAvatar(path);
  // The file exists by now, but the signal names another singer, so Ann's heads must not reload.
  emit SingerHandle::instance()->SnPreparedSingerAvatarSuccess(QStringLiteral("bea"));
  EXPECT_EQ(head(0).form().item_head_->pixmap().size(), QSize(1, 1));
  emit SingerHandle::instance()->SnPreparedSingerAvatarSuccess(QString::fromLatin1(kAnn));
  const QPixmap first = head(0).form().item_head_->pixmap();
  EXPECT_EQ(first.size(), QSize(32, 32));
  // Equal cache keys mean both heads share the same pixmap data; two separate loads would give
  // different keys.
  EXPECT_EQ(head(1).form().item_head_->pixmap().cacheKey(), first.cacheKey());
}

TEST_F(HeadPaintersTest, TheRecordFlagFollowsTheRecordingTrack) {
  AddSingTrack(work());
  AddSingTrack(work());
  OpenHeads();
  // Set before the start signal, because the heads find out from the control which track is
  // recording.
  control_.set_midi_record_track(work().GetTrackByIndex(1));
  emit control_.MidiRecordStatus(AudioControl::MidiRecordStart);
  EXPECT_FALSE(head(0).form().item_head_->is_record_midi());
  EXPECT_TRUE(head(1).form().item_head_->is_record_midi());
  // With the track already cleared, a tick must leave the flag alone; only the stop takes it away.
  control_.set_midi_record_track(nullptr);
  emit control_.MidiRecordStatus(AudioControl::MidiRecordTick);
  EXPECT_TRUE(head(1).form().item_head_->is_record_midi());
  emit control_.MidiRecordStatus(AudioControl::MidiRecordStop);
  EXPECT_FALSE(head(1).form().item_head_->is_record_midi());
}

TEST_F(HeadPaintersTest, TheMeterOfAHeadFollowsItsOwnEngineTrack) {
  AddSingTrack(work());
  AddSingTrack(work());
  OpenHeads();
  const int id = work().GetTrackByIndex(1)->audio_track_id();
  ASSERT_GE(id, 0);
  // Taken from head 0 but used as the resting picture of head 1 too, which holds only while both
  // tracks start with the same volume settings.
  const QImage quiet = Rendered(*head(0).volume());
  emit control_.RmsChanged(id, 1.5f, 1.5f);
  EXPECT_EQ(Rendered(*head(0).volume()), quiet);
  EXPECT_NE(Rendered(*head(1).volume()), quiet);
}

}  // namespace
}  // namespace cantiva::test
