/*
 * Checks the scene behind the track rows: selection by clicks and blocks, its height, the growth
 * of the song, and files dragged in from outside. Drag tests send synthetic events to the
 * viewport, first through DragOver and then, where a drop matters, through Drop, which reuses the
 * same mime data. The results are read from the scene's import type, drop row and drop tick, or
 * from signals of the module services. The last test calls the label function directly with a
 * track, an import kind and a flag, and opens no view.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include "models/module/create_module_service.h"
#include "song_builder.h"
#include "track_fixture.h"
#include "view/canvas/control_modifier.h"
#include "view/track/item/base_pattern_item.h"
#include "view/track/scene/drop_import.h"
#include "works/bean/track/audio_track.h"

namespace cantiva::test {
namespace {

// Adds a simulated drag to the shared view fixture. The Qt drag events only point at the mime
// data, so the fixture owns it for as long as a drag may go on.
class TrackSceneTest : public TrackViewTest {
 protected:
  // A drag of the files (with the material properties when given) entering, then moving over
  // the viewport point; returns whether the view accepted the enter.
  bool DragOver(const QStringList& urls, QPoint point, const QString& type = QString()) {
    // Replaces the data of an earlier drag, so no URL or property carries over from one call to
    // the next.
    data_ = std::make_unique<QMimeData>();
    QList<QUrl> list;
    for (const QString& url : urls) list.append(QUrl(url));
    // With no files the URL list is left unset, which gives a drag that holds no URLs at all.
    if (!list.isEmpty()) data_->setUrls(list);
    if (!type.isEmpty()) {
      data_->setProperty("type", type);
      data_->setProperty("bpm", 95.5);
      data_->setProperty("title", QStringLiteral("节奏"));
    }
    QDragEnterEvent enter(point, Qt::CopyAction, data_.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget_->viewport(), &enter);
    // A refused enter ends the drag, as Qt sends no moves to a widget that did not accept it.
    if (!enter.isAccepted()) return false;
    QDragMoveEvent move(point, Qt::CopyAction, data_.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget_->viewport(), &move);
    return true;
  }
  // Needs an earlier DragOver, since it drops whatever data that call left in data_.
  void Drop(QPoint point) {
    QDropEvent drop(point, Qt::CopyAction, data_.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget_->viewport(), &drop);
  }

  std::unique_ptr<QMimeData> data_;
};

TEST_F(TrackSceneTest, APressOnEmptyCanvasSelectsItsRowAndTheSpareRowNone) {
  // Three tracks fill rows 0 to 2, which makes row 3 the spare one.
  for (int index = 0; index < 3; ++index) AddAudioTrack(work());
  OpenView();
  QSignalSpy changed(state_.get(), &TrackStateInterface::SnSelectedTrackIndexChanged);
  QTest::mouseClick(widget_->viewport(), Qt::LeftButton, Qt::NoModifier,
                    ViewPoint(RowPoint(2, 960)));
  EXPECT_EQ(state_->selected_tracks(), QList<int>{2});
  QTest::mouseClick(widget_->viewport(), Qt::LeftButton, Qt::NoModifier,
                    ViewPoint(RowPoint(3, 960)));
  EXPECT_TRUE(state_->selected_tracks().isEmpty());
  // One signal and one clipboard refresh for each click: the first selects row 2, the second
  // empties the selection.
  EXPECT_EQ(changed.count(), 2);
  EXPECT_EQ(clipboard_.refreshes, 2);
}

TEST_F(TrackSceneTest, SelectingBlocksSelectsTheirTracksAndTellsThePianoRoll) {
  const auto audio = AddAudioTrack(work());
  const auto clip = AddAudioPattern(*audio, 0, 960);
  const auto singing = AddSingTrack(work());
  const auto sung = AddSingPattern(*singing, 0, 960);
  OpenView();
  // Selection and recorded switches are both cleared, so whatever opening the view caused does not
  // count in the checks below.
  scene().clearSelection();
  switches_.clear();
  state_->GetPatternItemByPattern(clip)->setSelected(true);
  EXPECT_EQ(state_->selected_tracks(), QList<int>{0});
  ASSERT_EQ(switches_.count(), 1);
  // An audio block has nothing to show in the piano roll, so the switch is still sent but carries
  // a null track and a null pattern.
  EXPECT_FALSE(switches_.last().at(0).value<std::shared_ptr<const SingTrack>>());
  EXPECT_FALSE(switches_.last().at(1).value<std::shared_ptr<const SingPattern>>());

  scene().clearSelection();
  state_->GetPatternItemByPattern(sung)->setSelected(true);
  EXPECT_EQ(state_->selected_tracks(), QList<int>{1});
  EXPECT_EQ(switches_.last().at(0).value<std::shared_ptr<const SingTrack>>(), singing);
  EXPECT_EQ(switches_.last().at(1).value<std::shared_ptr<const SingPattern>>(), sung);
  // The selected block is raised, which draws it over neighbours with a lower z value.
  EXPECT_EQ(state_->GetPatternItemByPattern(sung)->zValue(), 1.0);
}

TEST_F(TrackSceneTest, TheSceneHoldsOneSpareRowBelowTheTracks) {
  for (int index = 0; index < 3; ++index) AddAudioTrack(work());
  OpenView();
  // The height has to cover four rows here, the three tracks and the spare one.
  EXPECT_EQ(scene().sceneRect().height(), 304);
}

TEST_F(TrackSceneTest, ContentPastTheEndLengthensTheSongWithRoom) {
  // An end of 20000 passes the song's 19200 and gives 20000 + 5760 = 25760. An end of exactly
  // 19200 still fits and leaves the length alone.
  const struct {
    int end;
    int duration;
  } cases[] = {{20000, 25760}, {19200, 19200}};
  OpenView();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.end);
    work().set_duration(19200);
    // Made anew for each case, after the length is reset, so it counts only the signal from the
    // call below.
    QSignalSpy expanded(PianoModuleService::instance(),
                        &PianoModuleService::ExpandWorksDurationWhenNeed);
    scene().ExpandWorksDurationWhenNeed(c.end);
    EXPECT_EQ(work().duration(), c.duration);
    EXPECT_EQ(expanded.count(), c.end > 19200 ? 1 : 0);
  }
}

TEST_F(TrackSceneTest, DragsAreJudgedByTheirFirstLocalFile) {
  // The first URL alone decides: a.wav before b.doc is accepted as audio, while the same kinds in
  // reverse order are refused. A web address does not count even with a known extension, and the
  // upper case X.MID shows that letter case is ignored.
  const struct {
    QStringList urls;
    bool accepted;
    ImportType kind;
  } cases[] = {
      {{}, false, ImportType::kNone},
      {{"https://example.com/a.wav"}, false, ImportType::kNone},
      {{"file:///tmp/a.doc"}, false, ImportType::kNone},
      {{"file:///tmp/X.MID"}, true, ImportType::kMidi},
      {{"file:///tmp/a.wav", "file:///tmp/b.doc"}, true, ImportType::kAudio},
      {{"file:///tmp/a.doc", "file:///tmp/b.wav"}, false, ImportType::kNone},
      {{"file:///tmp/a.mela3"}, true, ImportType::kProject},
  };
  AddAudioTrack(work());
  OpenView();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.urls.join(' ').toStdString());
    // Reset so that a kind left by the previous case cannot pass for the result of this one.
    scene().set_import_type(ImportType::kNone);
    EXPECT_EQ(DragOver(c.urls, ViewPoint(RowPoint(0, 960))), c.accepted);
    EXPECT_EQ(scene().import_type(), c.kind);
  }
}

TEST_F(TrackSceneTest, ADroppedProjectOpensWhateverTheRow) {
  AddAudioTrack(work());
  OpenView();
  QSignalSpy opened(CreateModuleService::instance(), &CreateModuleService::SnOpenDropWorks);
  // Row 0 holds the audio track and row 1 is the spare row; a project must open from either.
  for (int row : {0, 1}) {
    ASSERT_TRUE(DragOver({"file:///tmp/song.mela3"}, ViewPoint(RowPoint(row, 960))));
    Drop(ViewPoint(RowPoint(row, 960)));
    // The drop has to clear the kind, or the scene would still report an import in progress.
    EXPECT_EQ(scene().import_type(), ImportType::kNone);
  }
  ASSERT_EQ(opened.count(), 2);
  // The signal carries a local path, without the file scheme of the dropped URL.
  EXPECT_EQ(opened.at(1).at(0).toString(), QStringLiteral("/tmp/song.mela3"));
}

TEST_F(TrackSceneTest, TheDropTickSnapsUnlessControlIsHeldAndAnAccompanimentStartsTheSong) {
  AddAudioTrack(work());
  OpenView();
  ASSERT_TRUE(DragOver({"file:///tmp/a.wav"}, ViewPoint(RowPoint(0, 1000))));
  EXPECT_EQ(scene().drop_tick(), 960);
  {
    // The drag events are sent without modifiers, so Control is known only through this guard.
    ScopedControlModifier control(true);
    ASSERT_TRUE(DragOver({"file:///tmp/a.wav"}, ViewPoint(RowPoint(0, 1000))));
    EXPECT_NEAR(scene().drop_tick(), 1000, 10);
  }
  ASSERT_TRUE(DragOver({"file:///tmp/a.wav"}, ViewPoint(RowPoint(1, 7680)), "beat"));
  EXPECT_EQ(scene().drop_row(), 1);
  // Paints at once, so the tick read below is the one that holds after painting. The drag was at
  // 7680, but typed material of this kind goes to tick 0.
  widget_->viewport()->repaint();
  EXPECT_EQ(scene().drop_tick(), 0);
}

TEST_F(TrackSceneTest, TheMarkerSaysWhatADropOnTheRowWouldDo) {
  // These pointers keep the tracks alive, as the table below holds only raw ones.
  const auto singing = std::make_shared<SingTrack>();
  auto rap = std::make_shared<SingTrack>();
  rap->set_rap_track(true);
  const auto audio = std::make_shared<AudioTrack>();
  // A null track means a row without one, which takes audio, MIDI and rhythm alike. The flag turns
  // a MIDI import into a rhythm import, which a rap track accepts but a plain singing track
  // refuses. A project gets an empty label.
  const struct {
    const Track* track;
    ImportType kind;
    bool flow;
    QString label;
  } cases[] = {
      {singing.get(), ImportType::kAudio, false, QStringLiteral("该轨道不支持音频导入")},
      {rap.get(), ImportType::kAudio, false, QStringLiteral("该轨道不支持音频导入")},
      {audio.get(), ImportType::kAudio, false, QStringLiteral("导入音频")},
      {nullptr, ImportType::kAudio, false, QStringLiteral("导入音频")},
      {singing.get(), ImportType::kMidi, false, QStringLiteral("导入midi")},
      {audio.get(), ImportType::kMidi, false, QStringLiteral("该轨道不支持midi导入")},
      {nullptr, ImportType::kMidi, false, QStringLiteral("导入midi")},
      {rap.get(), ImportType::kMidi, true, QStringLiteral("导入节奏型")},
      {singing.get(), ImportType::kMidi, true, QStringLiteral("该轨道不支持节奏型导入")},
      {audio.get(), ImportType::kMidi, true, QStringLiteral("该轨道不支持节奏型导入")},
      {nullptr, ImportType::kMidi, true, QStringLiteral("导入节奏型")},
      {singing.get(), ImportType::kProject, false, QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label.toStdString());
    EXPECT_EQ(DropLabel(c.track, c.kind, c.flow), c.label);
  }
}

}  // namespace
}  // namespace cantiva::test
