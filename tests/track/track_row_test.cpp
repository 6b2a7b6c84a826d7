/*
 * Drives a track row with real mouse events on the viewport, then reads back the menu that opened,
 * the patterns made and the undo history. The fixture supplies its own clipboard board and an
 * import handler that only records, so a test can set the clip type and see which import was
 * requested without a file dialog. Each test adds its tracks first, calls Open, and clicks after
 * that. The row just below the last track belongs to no track but still reacts to clicks, so
 * several tests aim at it too.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "song_builder.h"
#include "track_fixture.h"
#include "view/canvas/control_modifier.h"
#include "view/track/item/base_pattern_item.h"
#include "view/undo/clipboard/cv_clip_board.h"
#include "works/bean/track/audio_track.h"

namespace cantiva::test {
namespace {

// Records which import the track view asked for.
class RecordingImports : public TrackFileImports {
 public:
  // The track is held as the base type so audio and MIDI requests fit one list. It is null when
  // the request came from the row that has no track.
  struct Ask {
    QString kind;
    std::shared_ptr<const Track> track;
    int tick = 0;
  };
  void ImportAudioForFileSelectDialog(const std::shared_ptr<const AudioTrack>& track,
                                      int tick) override {
    asks.append({QStringLiteral("audio"), track, tick});
  }
  void ImportMidiForFileSelectDialog(const std::shared_ptr<const SingTrack>& track,
                                     int tick) override {
    asks.append({QStringLiteral("midi"), track, tick});
  }
  QList<Ask> asks;
};

class TrackRowTest : public TrackViewTest {
 protected:
  // Runs before this class's members are destroyed. The state was given a pointer to imports_, so
  // the view and the state have to go here rather than in the base class, which would outlive
  // imports_. A menu left open by a test is closed first.
  ~TrackRowTest() override {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    widget_.reset();
    state_.reset();
  }

  // OpenView has to come first, because state_ is used right after it.
  void Open() {
    OpenView();
    state_->set_file_imports(&imports_);
  }

  // Right-clicks the row at the tick and returns the menu that opened (null for none).
  QMenu* RightClick(int row, int tick) {
    QTest::mouseClick(widget_->viewport(), Qt::RightButton, Qt::NoModifier,
                      ViewPoint(RowPoint(row, tick)));
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
  }

  // A separator has no text and comes back as an empty string, which is what the "" in the
  // expected lists stands for.
  static QStringList Entries(const QMenu& menu) {
    QStringList texts;
    for (const QAction* action : menu.actions()) texts.append(action->text());
    return texts;
  }

  static QAction* Entry(const QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions()) {
      if (action->text() == text) return action;
    }
    return nullptr;
  }

  void DoubleClick(int row, int tick) {
    QTest::mouseDClick(widget_->viewport(), Qt::LeftButton, Qt::NoModifier,
                       ViewPoint(RowPoint(row, tick)));
  }

  // Declared before the override that takes its address; members are destroyed in reverse, so the
  // override ends while the board still exists.
  CvClipBoard board_;
  ScopedInstanceOverride<CvClipBoard> scoped_board_{&board_};
  RecordingImports imports_;
};

TEST_F(TrackRowTest, TheRowMenuOffersWhatTheRowsTrackCanTake) {
  AddSingTrack(work());
  AddAudioTrack(work());
  Open();
  // Row 0 is the singing track, row 1 the audio track and row 2 the spare row under them.
  const struct {
    int row;
    QStringList entries;
  } cases[] = {
      {0, {"新建分片", "导入MIDI", "", "粘贴"}},
      {1, {"导入音频", "", "粘贴"}},
      {2, {"导入MIDI", "导入音频", "", "粘贴"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    QMenu* menu = RightClick(c.row, 1000);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Entries(*menu), c.entries);
    EXPECT_FALSE(Entry(*menu, "粘贴")->isEnabled());
    // Closed so that the next right click cannot find this menu as the active popup.
    menu->close();
  }
}

TEST_F(TrackRowTest, NoRowMenuOrDoubleClickWhilePlaying) {
  const auto singing = AddSingTrack(work());
  Open();
  control_.TryPlay();
  // Without this check a failed start of playback would look like a menu fault below.
  ASSERT_TRUE(control_.is_playing());
  EXPECT_EQ(RightClick(0, 1000), nullptr);
  DoubleClick(0, 1000);
  EXPECT_EQ(singing->PatternCount(), 0);
}

TEST_F(TrackRowTest, PasteIsOfferedOnlyWhilePatternsAreCopied) {
  const auto track = AddSingTrack(work());
  const auto pattern = AddSingPattern(*track, 0, 1920);
  Open();
  const struct {
    CvClipBoard::ClipType type;
    bool enabled;
  } cases[] = {{CvClipBoard::kClipTracks, false},
               {CvClipBoard::kClipNotes, false},
               {CvClipBoard::kClipPatterns, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    board_.set_clip_type(c.type);
    // The pattern ends at 1920, so tick 5000 is empty canvas and gives the row menu, not the
    // pattern menu.
    QMenu* menu = RightClick(0, 5000);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Entry(*menu, "粘贴")->isEnabled(), c.enabled);
    menu->close();
  }
}

TEST_F(TrackRowTest, TheRowMenuActsAtTheUnsnappedTickOfTheClick) {
  const auto singing = AddSingTrack(work());
  singing->set_rap_track(true);
  Open();
  QMenu* menu = RightClick(0, 1000);
  ASSERT_NE(menu, nullptr);
  Entry(*menu, "新建分片")->trigger();
  ASSERT_EQ(singing->PatternCount(), 1);
  const auto made = std::dynamic_pointer_cast<SingPattern>(singing->GetPattern(0));
  // The margin allows for turning the tick into a view point and back, yet is too small to let a
  // snapped 960 pass.
  EXPECT_NEAR(made->real_pos(), 1000, 10);
  EXPECT_EQ(made->real_dur(), TrackState::kNewPatternTicks);
  EXPECT_EQ(made->rap_type(), TrackState::kRapPatternType);
  EXPECT_EQ(HistoryTexts(), QStringList{"添加分片"});
  // The song grows to the end of the new pattern plus 5760 ticks of room.
  EXPECT_EQ(work().duration(), made->real_pos() + TrackState::kNewPatternTicks + 5760);
  menu->close();

  // With a single track, row 1 is the spare row, so the recorded track is null.
  menu = RightClick(1, 2000);
  ASSERT_NE(menu, nullptr);
  Entry(*menu, "导入音频")->trigger();
  ASSERT_EQ(imports_.asks.size(), 1);
  EXPECT_EQ(imports_.asks[0].kind, "audio");
  EXPECT_EQ(imports_.asks[0].track, nullptr);
  EXPECT_NEAR(imports_.asks[0].tick, 2000, 10);
}

TEST_F(TrackRowTest, ARightClickOnABlockOpensThePatternMenuInstead) {
  const auto track = AddSingTrack(work());
  AddSingPattern(*track, 0, 3840);
  Open();
  QMenu* menu = RightClick(0, 1000);
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(Entries(*menu).contains("剪切"));
  EXPECT_FALSE(Entries(*menu).contains("新建分片"));
}

TEST_F(TrackRowTest, ADoubleClickOnEmptyCanvasMakesAPatternOrAsksForAudio) {
  const auto singing = AddSingTrack(work());
  const auto audio = AddAudioTrack(work());
  Open();
  DoubleClick(0, 1000);
  ASSERT_EQ(singing->PatternCount(), 1);
  EXPECT_EQ(singing->GetPattern(0)->real_pos(), 960);
  // Takes the pattern away so the next double click meets empty canvas again.
  Undo();
  {
    // The mouse event carries no modifier; Control comes from this guard and ends with the block.
    ScopedControlModifier control(true);
    DoubleClick(0, 1000);
  }
  ASSERT_EQ(singing->PatternCount(), 1);
  EXPECT_NEAR(singing->GetPattern(0)->real_pos(), 1000, 10);
  EXPECT_NE(singing->GetPattern(0)->real_pos(), 960);
  state_->track_scene()->clearSelection();

  DoubleClick(1, 3000);
  DoubleClick(2, 3000);
  // Two double clicks but one request: the audio row asks, at 3000 snapped to 2880, and the spare
  // row does nothing.
  ASSERT_EQ(imports_.asks.size(), 1);
  EXPECT_EQ(imports_.asks[0].kind, "audio");
  EXPECT_EQ(imports_.asks[0].track, audio);
  EXPECT_EQ(imports_.asks[0].tick, 2880);
}

}  // namespace
}  // namespace cantiva::test
