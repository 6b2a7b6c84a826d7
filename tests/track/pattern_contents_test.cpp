/*
 * Checks what blocks draw inside themselves: notes, the strip of fragments, the waveform and the
 * pitch label. Contents() calls an item's paint method directly on a transparent image, so the
 * tests read pixels without the scene's background or selection. An item exists once OpenView()
 * has built the view from the song, so patterns are added first. The scale is 10 ticks per pixel,
 * and the song runs at 120 BPM, where one second is 960 ticks or 96 px. The waveform tests compare
 * image pointers to tell a reused image from a new one.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionGraphicsItem>

#include "song_builder.h"
#include "track_fixture.h"
#include "view/track/item/audio_pattern_item.h"
#include "view/track/item/sing_pattern_item.h"
#include "works/bean/pattern/audio_pattern.h"
#include "works/bean/track/audio_track.h"

namespace cantiva::test {
namespace {

// Opaque, and compared exactly, so a row blended with the transparent ground does not count as
// ink.
constexpr QRgb kInk = 0xFF101216;

class PatternContentsTest : public TrackViewTest {
 protected:
  // The contents of a block drawn into `rect` on transparent ground.
  static QImage Contents(BasePatternItem& item, const QRectF& rect, bool muted = false) {
    // One pixel larger than the rectangle's right and bottom edges, so both edge coordinates can
    // be read.
    QImage image(static_cast<int>(rect.right()) + 1, static_cast<int>(rect.bottom()) + 1,
                 QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QStyleOptionGraphicsItem option;
    item.PaintSelfPatternArea(rect, &painter, &option, nullptr, muted);
    return image;
  }

  static QList<int> InkRows(const QImage& image, int column) {
    QList<int> rows;
    for (int row = 0; row < image.height(); ++row) {
      if (image.pixel(column, row) == kInk) rows.append(row);
    }
    return rows;
  }

  // The cast is unchecked: the pattern must be a singing one and the view must be open.
  SingPatternItem& SingItem(const std::shared_ptr<Pattern>& pattern) const {
    return *static_cast<SingPatternItem*>(state_->GetPatternItemByPattern(pattern));
  }

  // A clip placed in seconds as the engine places it, with loaded samples.
  std::shared_ptr<AudioPattern> AddLoadedClip(int real_pos, int real_dur, int samples) {
    const auto clip = AddAudioPattern(*AddAudioTrack(work()), real_pos, real_dur, "/tmp/c.wav");
    clip->set_start_time(work().TickToSeconds(real_pos));
    // Taken as the difference of two positions, so a tempo change inside the clip would be
    // counted.
    clip->set_dur_time(work().TickToSeconds(real_pos + real_dur) - clip->start_time());
    clip->set_play_time(0);
    clip->set_play_dur_time(clip->dur_time());
    clip->set_waveform({QList<float>(samples, 0.5f)});
    clip->set_init_wave(true);
    return clip;
  }
};

// Notes of 480 ticks from tick 0; column 20 lies inside the first note.
TEST_F(PatternContentsTest, NotesSitInAPitchBandOfAtMostFivePixelRows) {
  // A staircase of pitches 40 to 79, one per 48 px, so a column picks out a single pitch.
  QList<NoteFields> forty;
  for (int pitch = 40; pitch < 80; ++pitch) forty.append({(pitch - 40) * 480, 480, pitch});
  const struct {
    const char* name;
    QList<NoteFields> notes;
    int rap_pitch;  // -1 for a plain singing pattern
    QRectF rect;
    int column;
    // With 88 px and 4 px kept free at top and bottom, 80 px over forty pitches gives two rows
    // each: the highest at 4 and 5, the lowest at 82 and 83. A single pitch gets five rows. The
    // rap cases keep the note at 60, so the step up from 36 to 31 comes from the rap pitch.
    QList<int> rows;
  } cases[] = {
      {"one pitch is one centred row",
       {{0, 480, 60}, {480, 480, 60}},
       -1,
       {0, 4, 200, 69},
       20,
       {40, 41, 42, 43, 44}},
      {"forty pitches, the lowest at the bottom", forty, -1, {0, 0, 200, 88}, 20, {82, 83}},
      {"forty pitches, the highest from 4 px below the top",
       forty,
       -1,
       {0, 0, 200, 88},
       20 + 39 * 48,
       {4, 5}},
      {"rap pitch 60", {{0, 480, 60}}, 60, {0, 0, 200, 69}, 20, {36, 37, 38, 39, 40}},
      {"rap pitch 61", {{0, 480, 60}}, 61, {0, 0, 200, 69}, 20, {31, 32, 33, 34, 35}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto pattern = AddSingPattern(*AddSingTrack(work()), 0, 40 * 480, c.notes);
    if (c.rap_pitch >= 0) {
      pattern->set_rap_type(1);
      pattern->notes().first()->set_rap_pitch(c.rap_pitch);
    }
    OpenView();
    QRectF rect = c.rect;
    // Widened so that the probed column is inside; column 1892 needs a rectangle of 1902.
    rect.setWidth(std::max(rect.width(), c.column + 10.0));
    EXPECT_EQ(InkRows(Contents(SingItem(pattern), rect), c.column), c.rows);
    // The view goes before the state it uses, and both before the track, so the next case starts
    // with an empty song.
    widget_.reset();
    state_.reset();
    work().RemoveTrack(work().GetTrackByIndex(0));
  }
}

TEST_F(PatternContentsTest, TheFragmentStripShowsDoneAndWaitingFragmentsUnlessMuted) {
  const auto pattern = AddSingPattern(*AddSingTrack(work()), 0, 3840, {{0, 480, 60}});
  // The first fragment is done and covers second 0 to 1, columns 0 to 96; the second waits and
  // covers 96 to 192. Column 250 lies beyond both.
  pattern->PushFragmentInfo(1, 0, 1, true);
  pattern->PushFragmentInfo(2, 1, 2, false);
  OpenView();
  const QRectF rect(0, 4, 400, 68);
  const QImage shown = Contents(SingItem(pattern), rect);
  const int strip = 4 + 68 - 2;
  // The image format is not premultiplied, so red reads 255 even though the strip is only 0.3
  // opaque.
  EXPECT_EQ(qRed(shown.pixel(50, strip)), 255);
  EXPECT_NEAR(qAlpha(shown.pixel(50, strip)), 0.3 * 255, 2);
  EXPECT_EQ(qRed(shown.pixel(150, strip)), 0);
  EXPECT_NEAR(qAlpha(shown.pixel(150, strip)), 0.3 * 255, 2);
  EXPECT_EQ(qAlpha(shown.pixel(250, strip)), 0);
  EXPECT_EQ(qAlpha(Contents(SingItem(pattern), rect, true).pixel(50, strip)), 0);
}

TEST_F(PatternContentsTest, AnAudioBlockRendersOnlyItsVisibleColumnsAndReusesTheImage) {
  const auto clip = AddLoadedClip(5000, 10000, 48000);
  OpenView();
  auto* item = static_cast<AudioPatternItem*>(state_->GetPatternItemByPattern(clip));
  const QRectF rect(0, 4, item->boundingRect().width(), 68);
  Contents(*item, rect);
  // Holding this pointer keeps the old image alive, so a new image cannot reuse its address and
  // pass for the same one.
  const std::shared_ptr<QImage> first = item->waveform_image();
  ASSERT_NE(first, nullptr);
  const int view_right =
      static_cast<int>(widget_->mapToSceneForX(widget_->viewport()->width() - 1));
  // The block starts at tick 5000, which is 500 px. It is 1000 px long, but the image ends at the
  // viewport's right edge.
  EXPECT_EQ(first->width(), view_right - 500);
  EXPECT_EQ(first->height(), 68);

  Contents(*item, rect);
  EXPECT_EQ(item->waveform_image(), first);

  // New samples must replace the image although the block and the view have not changed.
  clip->set_waveform({QList<float>(48000, -0.5f)});
  Contents(*item, rect);
  EXPECT_NE(item->waveform_image(), first);

  const std::shared_ptr<QImage> before_scroll = item->waveform_image();
  // Scrolling changes which columns are visible, so the image no longer fits.
  widget_->horizontalScrollBar()->setValue(widget_->horizontalScrollBar()->value() + 100);
  Contents(*item, rect);
  EXPECT_NE(item->waveform_image(), before_scroll);
}

TEST_F(PatternContentsTest, ATransposedClipShowsItsPitchAtTheBottomRightOnEveryRepaint) {
  const auto clip = AddLoadedClip(0, 3840, 384 * 10);
  OpenView();
  auto* item = static_cast<AudioPatternItem*>(state_->GetPatternItemByPattern(clip));
  const QRectF rect(0, 4, 384, 68);
  // The corner where the label sits, left of the right edge and above the bottom.
  const QRect corner(384 - 20, 4 + 68 - 22, 20, 22);
  auto white_in_corner = [&] {
    const QImage shown = Contents(*item, rect);
    // QRect's bottom() and right() are inclusive, hence the comparisons with <=.
    for (int y = corner.top(); y <= corner.bottom(); ++y) {
      for (int x = corner.left(); x <= corner.right(); ++x) {
        const QRgb pixel = shown.pixel(x, y);
        if (qAlpha(pixel) > 128 && qRed(pixel) > 200 && qBlue(pixel) > 200) return true;
      }
    }
    return false;
  };
  EXPECT_FALSE(white_in_corner());
  clip->set_pitch(-2);
  EXPECT_TRUE(white_in_corner());
  const std::shared_ptr<QImage> cached = item->waveform_image();
  // The second paint reuses the waveform image and must still show the label.
  EXPECT_TRUE(white_in_corner());
  EXPECT_EQ(item->waveform_image(), cached);
  // The label does not depend on the waveform being loaded.
  clip->set_init_wave(false);
  EXPECT_TRUE(white_in_corner());
}

TEST_F(PatternContentsTest, AnAudioBlockWithoutSamplesOrWidthRendersNoWaveform) {
  const auto clip = AddLoadedClip(0, 1920, 4800);
  clip->set_waveform({QList<float>()});
  OpenView();
  auto* item = static_cast<AudioPatternItem*>(state_->GetPatternItemByPattern(clip));
  // The block has 192 px of width, so it is the lack of samples that leaves the image null.
  Contents(*item, QRectF(0, 4, 192, 68));
  EXPECT_EQ(item->waveform_image(), nullptr);
}

}  // namespace
}  // namespace cantiva::test
