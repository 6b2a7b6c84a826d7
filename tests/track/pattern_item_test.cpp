/*
 * Drives pattern blocks of the track view through their preview: a test sets preview values on a
 * block, commits through state_, then compares the pattern, the undo stack and the history text. A
 * refused preview must leave all of these as they were. Two further tests check the painted fill
 * and the block's position and size. Tracks and patterns are added to work() before OpenView, and
 * blocks are looked up after it.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include "song_builder.h"
#include "track_fixture.h"
#include "view/canvas/scaled_x_axis.h"
#include "view/track/item/base_pattern_item.h"
#include "works/bean/track/audio_track.h"

namespace cantiva::test {
namespace {

class PatternItemTest : public TrackViewTest {
 protected:
  // The block as painted on transparent ground.
  static QImage Paint(BasePatternItem& item) {
    const QRectF bounds = item.boundingRect();
    QImage image(bounds.size().toSize() + QSize(2, 2), QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels. On transparent ground a fill drawn at partial
    // opacity keeps its own colour, with the opacity in the alpha channel, so pixels compare
    // directly with the fill.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.translate(1, 1);
    QStyleOptionGraphicsItem option;
    item.paint(&painter, &option, nullptr);
    return image;
  }
};

TEST_F(PatternItemTest, APreviewOntoAnotherKindOfTrackCommitsNothingAndSnapsBack) {
  const auto singing = AddSingTrack(work());
  const auto sung = AddSingPattern(*singing, 0, 1920);
  AddAudioTrack(work());
  const auto rap = AddSingTrack(work());
  rap->set_rap_track(true);
  OpenView();
  BasePatternItem* item = state_->GetPatternItemByPattern(sung);
  const QPointF home = item->pos();
  // Track 0 is the block's own. Track 1 is audio, 2 is a rap track, 3 lies past the last track and
  // -1 before the first.
  for (int target : {1, 2, 3, -1}) {
    SCOPED_TRACE(target);
    item->BeginPreview();
    item->set_preview_track_index(target);
    // A new position as well, so a commit that dropped just the track change would still show in
    // real_pos.
    item->set_preview_real_pos(3840);
    item->SyncGeometry();
    EXPECT_FALSE(item->CanCommitPreview());
    state_->CommitPatternPreviews(true, nullptr);
    EXPECT_EQ(stack().count(), 0);
    EXPECT_FALSE(item->is_preview());
    EXPECT_EQ(item->pos(), home);
    EXPECT_EQ(sung->real_pos(), 0);
  }
}

TEST_F(PatternItemTest, AMoveToAnotherTrackIsOneStepOfTheGeometryAndTheMove) {
  const auto from = AddSingTrack(work());
  const auto sung = AddSingPattern(*from, 0, 1920);
  const auto to = AddSingTrack(work());
  OpenView();
  BasePatternItem* item = state_->GetPatternItemByPattern(sung);
  item->BeginPreview();
  item->set_preview_real_pos(960);
  item->set_preview_track_index(1);
  ASSERT_TRUE(item->CanCommitPreview());
  state_->CommitPatternPreviews(true, nullptr);

  ASSERT_EQ(stack().count(), 1);
  // The two children are the changed position and the change of track; one Undo takes back both.
  EXPECT_EQ(stack().command(0)->childCount(), 2);
  EXPECT_EQ(HistoryTexts(), QStringList{QStringLiteral("移动分片到其他轨道")});
  EXPECT_EQ(sung->real_pos(), 960);
  EXPECT_TRUE(to->ContainPattern(sung));
  EXPECT_FALSE(from->ContainPattern(sung));
  Undo();
  EXPECT_EQ(sung->real_pos(), 0);
  EXPECT_TRUE(from->ContainPattern(sung));
  EXPECT_NE(state_->GetPatternItemByPattern(sung), nullptr);
}

TEST_F(PatternItemTest, APlayedPartPastTheContentGrowsTheContent) {
  const auto singing = AddSingTrack(work());
  const auto sung = AddSingPattern(*singing, 0, 1920);
  OpenView();
  BasePatternItem* item = state_->GetPatternItemByPattern(sung);
  item->BeginPreview();
  // The content is 1920 ticks long, while the played part ends at 480 + 2400 = 2880, so real_dur
  // must grow to 2880.
  item->set_preview_play_pos(480);
  item->set_preview_play_dur(2400);
  state_->CommitPatternPreviews(true, nullptr);
  EXPECT_EQ(HistoryTexts(), QStringList{QStringLiteral("分片位置、长度改变")});
  EXPECT_EQ(sung->play_pos(), 480);
  EXPECT_EQ(sung->play_dur(), 2400);
  EXPECT_EQ(sung->real_dur(), 2880);
}

TEST_F(PatternItemTest, NameAndMuteChangesAreNamedAfterTheLastKind) {
  const auto singing = AddSingTrack(work());
  const auto sung = AddSingPattern(*singing, 0, 1920);
  OpenView();
  BasePatternItem* item = state_->GetPatternItemByPattern(sung);
  item->BeginPreview();
  item->set_preview_name(QStringLiteral("副歌"));
  item->set_preview_mute(true);
  // Both changes go into one commit, and the single history entry carries the text for muting
  // although the name changed too.
  state_->CommitPatternPreviews(true, nullptr);
  EXPECT_EQ(HistoryTexts(), QStringList{QStringLiteral("分片静音操作")});
  EXPECT_EQ(sung->name(), QStringLiteral("副歌"));
  EXPECT_TRUE(sung->mute());
}

TEST_F(PatternItemTest, SilencedBlocksAreFilledGrey) {
  const auto loud = AddSingTrack(work());
  loud->set_color(QStringLiteral("#FF0000"));
  const auto plain = AddSingPattern(*loud, 0, 3840);
  const auto muted = AddSingPattern(*loud, 7680, 3840);
  muted->set_mute(true);
  const auto other = AddSingTrack(work());
  other->set_color(QStringLiteral("#FF0000"));
  const auto silenced = AddSingPattern(*other, 0, 3840);
  OpenView();
  const struct {
    std::shared_ptr<Pattern> pattern;
    bool solo_elsewhere;
    QRgb fill;
  } cases[] = {{plain, false, 0xFF0000}, {muted, false, 0x535659}, {silenced, true, 0x535659}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fill);
    // Solo on the first track silences the block on the other one, which isn't muted itself.
    // Setting it anew in every pass keeps it off for the first two cases.
    loud->set_solo(c.solo_elsewhere);
    const QImage image = Paint(*state_->GetPatternItemByPattern(c.pattern));
    // Low on the block, clear of the name above and of the mute icon in the middle.
    const QColor fill = image.pixelColor(6, image.height() - 12);
    // Drawn at 0.8 opacity, so each channel may be off by rounding.
    const QColor expected(c.fill);
    EXPECT_NEAR(fill.red(), expected.red(), 2);
    EXPECT_NEAR(fill.green(), expected.green(), 2);
    EXPECT_NEAR(fill.blue(), expected.blue(), 2);
  }
}

TEST_F(PatternItemTest, BlocksSitOnTheirRowsAtTheirTicks) {
  AddAudioTrack(work());
  const auto singing = AddSingTrack(work());
  const auto sung = AddSingPattern(*singing, 960, 1920);
  OpenView();
  scene().clearSelection();
  state_->scale_x()->set_scale_factor(2.0);
  BasePatternItem* item = state_->GetPatternItemByPattern(sung);
  // The audio track takes row 0, so this block is on row 1. At 0.1 px a tick and a scale of 2,
  // tick 960 gives x = 192 and 1920 ticks give a width of 384.
  EXPECT_EQ(item->pos(), QPointF(960 * 0.1 * 2, 76));
  EXPECT_EQ(item->boundingRect(), QRectF(0, 0, 1920 * 0.1 * 2, 72));
}

}  // namespace
}  // namespace cantiva::test
