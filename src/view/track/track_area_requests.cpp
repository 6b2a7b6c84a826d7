// The track module bus's requests that the track page answers itself.

#include <array>

#include "models/module/piano_module_service.h"
#include "models/module/track_module_service.h"
#include "view/canvas/current_work.h"
#include "view/edit/session/song_edits.h"
#include "view/edit/session/song_session.h"
#include "view/track/scene/track_state.h"
#include "view/track/track_area.h"
#include "view/undo/command/track_changed_cmd.h"
#include "works/bean/note/note.h"
#include "works/bean/work.h"

namespace cantiva {

namespace {

// The material library's kinds: a rhythm pattern (MIDI) and an accompaniment (audio).
constexpr char kRhythmPatternMaterial[] = "flow";
constexpr char kAccompanimentMaterial[] = "beat";

// The name of the mark the mark guide asks for.
constexpr char kExampleMarkName[] = "前奏部分";

// The rap guide's example phrase: five notes counted from the pattern's start.
struct GuideNote {
  int pos;
  const char* lyric;
  const char* pronunciation;
};
constexpr int kGuideNoteTicks = 240;
constexpr int kGuideNotePitch = 60;
constexpr std::array<GuideNote, 5> kGuideNotes{{
    {1920, "一", "yi"},
    {2280, "二", "er"},
    {2640, "三", "san"},
    {3000, "四", "si"},
    {3360, "五", "wu"},
}};

}  // namespace

// All direct: the recorder's note command and the vocal-to-MIDI arrays live only during the
// call.
void TrackArea::InitData() {
  TrackModuleService* bus = TrackModuleService::instance();
  connect(bus, &TrackModuleService::SnCreatePatternByMidiRecord, state_,
          &TrackState::CreatePatternByMidiRecord, Qt::DirectConnection);
  connect(bus, &TrackModuleService::SnChangePatternGeometryByMidiRecord, state_,
          &TrackState::ChangePatternGeometryByMidiRecord, Qt::DirectConnection);
  connect(bus, &TrackModuleService::SnTrackSwitchSinger, this,
          [this](const std::shared_ptr<const Track>& track) {
            emit state_->SnTrackParamsUpdate(track);
          });
  connect(bus, &TrackModuleService::SnMaterialImportMidiOrAudio, this, &TrackArea::ImportMaterial);
  connect(bus, &TrackModuleService::SnMaterialGuideOp, this, &TrackArea::GuideOp);
  connect(bus, &TrackModuleService::SnA2MTask, state_, &TrackState::HandleA2MMid,
          Qt::DirectConnection);
  connect(bus, &TrackModuleService::SnWaveSplit, this, [this](const QString& path) {
    state_->HandleAudioImport(path, nullptr, 0, false, TrackState::kDefaultImportBpm);
  });
  connect(bus, &TrackModuleService::SnSyncTrack, this, &TrackArea::SyncTrack);
  connect(bus, &TrackModuleService::SnInsertExampleMark, this,
          [this] { emit state_->SnInsertMark(QString::fromUtf8(kExampleMarkName)); });
}

void TrackArea::ImportMaterial(const QString& path, const QString& type, const QString& title,
                               float bpm) {
  if (type == QLatin1String(kRhythmPatternMaterial)) {
    state_->HandleMidiImport(path, nullptr, 0, true, title);
  } else if (type == QLatin1String(kAccompanimentMaterial)) {
    state_->HandleAudioImport(path, nullptr, 0, true, bpm);
  }
}

void TrackArea::GuideOp(bool start) {
  if (start) {
    StartGuideTrack();
  } else {
    CloseGuideTrack();
  }
}

// The request runs to its end before the emit returns, so a grown track count tells that the
// last track is the one it made.
void TrackArea::StartGuideTrack() {
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  if (!work) return;
  const int before = work->TrackSize();
  emit TrackModuleService::instance()->SnCreateNewSingerTrackByMenu(
      true, QString::fromLatin1(kGuideRapSingerId));
  if (work->TrackSize() <= before) return;
  auto track =
      std::dynamic_pointer_cast<const SingTrack>(work->GetTrackByIndex(work->TrackSize() - 1));
  if (!track || track->patterns().size() != 1) return;
  auto pattern = std::dynamic_pointer_cast<const SingPattern>(track->patterns().first());
  if (!pattern) return;
  // The track itself is the undo step; its example notes are part of it.
  QList<std::shared_ptr<Note>> notes;
  for (const GuideNote& guide : kGuideNotes) {
    auto note = std::make_shared<Note>(guide.pos, kGuideNoteTicks, kGuideNotePitch);
    note->set_lyric(QString::fromUtf8(guide.lyric));
    note->set_pronouncing(QString::fromLatin1(guide.pronunciation));
    notes.append(note);
  }
  SongSession::instance()->edits().AddNotes(pattern, notes);
  emit TrackModuleService::instance()->SnSwitchPatternSelectedByPianoUndoCmd(pattern);
  emit PianoModuleService::instance()->SwitchPattern(track, pattern);
  guide_track_ = track;
}

void TrackArea::CloseGuideTrack() {
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  if (!work || !guide_track_) return;
  const int index = work->TrackIndex(guide_track_);
  if (index < 0) return;
  auto* command = new TrackChangedCmd(guide_track_);
  command->SetData(true, index);
  SongSession::instance()->Push(command);
}

// The singing-method switch marks the work unsaved itself; the kept track is no undo step.
void TrackArea::SyncTrack(const std::shared_ptr<Track>& track) {
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  if (!work || !track) return;
  const int index = work->TrackSize();
  SongSession::instance()->edits().InsertTrack(index, track);
  emit state_->AddSingerToList(index, track);
  state_->SyncTrackToScene(track, false);
}

}  // namespace cantiva
