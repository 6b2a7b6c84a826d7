// The track view's MIDI imports: MIDI files through the import dialog, rhythm patterns of the
// material library, and the vocal-to-MIDI result of the cloud tools.

#include <QUndoCommand>
#include <algorithm>
#include <cmath>

#include "models/midi/cv_midi_io.h"
#include "models/telemetry/sensor_center.h"
#include "view/common/toast/cv_toast.h"
#include "view/dialog/midi/import_midi_dialog.h"
#include "view/edit/session/song_edits.h"
#include "view/edit/session/song_session.h"
#include "view/track/import/import_values.h"
#include "view/track/import/midi_file_reading.h"
#include "view/track/scene/track_scene.h"
#include "view/track/scene/track_state.h"
#include "view/track/scene/track_widget.h"
#include "view/undo/command/pattern_changed_cmd.h"
#include "view/undo/command/push_composite.h"
#include "view/undo/command/song_tempo_edit_command.h"
#include "works/bean/ai_singer.h"
#include "works/bean/singer_center.h"
#include "works/bean/work.h"

namespace cantiva {

namespace {

// Written where lyrics are dropped and where a rap note only holds on.
constexpr char kPlainLyric[] = "啦";
constexpr char kPlainPronunciation[] = "la";
constexpr char kHoldLyric[] = "-";
// Consonant lengths at or below this many seconds are no consonant.
constexpr double kConsonantThreshold = 1e-9;
// The speed of a song without tempos.
constexpr float kBpmWithoutTempos = 120;

// Lyric and pronunciation are set together so that a note does not keep the sound of the text it
// lost.
void SetPlainLyric(Note& note) {
  note.set_lyric(QString::fromUtf8(kPlainLyric));
  note.set_pronouncing(QString::fromLatin1(kPlainPronunciation));
}

bool HoldsOn(const Note& note) {
  const QString hold = QString::fromLatin1(kHoldLyric);
  // The hold mark in either field is enough, so a note with a real lyric but "-" as its
  // pronunciation also counts.
  return note.lyric() == hold || note.pronouncing() == hold;
}

}  // namespace

// What a read MIDI file brings, kept until the import dialog answers.
struct TrackState::MidiImport {
  // The rows run parallel to result->patterns: row i describes pattern i, and RunMidiImport relies
  // on the shared index. Rows are held by shared pointer, so a copy of this struct still sees the
  // check marks set in the dialog.
  std::shared_ptr<MidiProject> result;
  QList<std::shared_ptr<SimpleMidiTrack>> rows;
  std::shared_ptr<const SingTrack> track;
  bool from_material = false;
  QString title;
};

// The import dialog's answer.
struct TrackState::MidiChoice {
  bool import_tempo = false;
  bool import_lyrics = true;
  // False means rap. rap_type is read only in that case.
  bool singing = true;
  int rap_type = kRapPatternType;
};

void TrackState::HandleMidiImport(const QString& path,
                                  const std::shared_ptr<const SingTrack>& track, int tick,
                                  bool from_material, const QString& title) {
  // An early check for the one track that an import without a target needs at least. RunMidiImport
  // checks again once the number of new tracks is known.
  if (!track && !RoomForImportedTracks(1)) return;
  // A large file is read off the user-interface thread; the import goes on once it is read.
  ReadMidiFileForImport(
      path, tick, widget(), this,
      [this, track, from_material, title](const std::shared_ptr<MidiProject>& result,
                                          const QString& refusal) {
        // A missing result means the file could not be parsed; a result without patterns was
        // parsed but holds nothing to import. The telemetry event gets this reason alone, and only
        // the toast adds the reader's refusal.
        const QString failure = !result                      ? tr("解析midi文件失败")
                                : result->patterns.isEmpty() ? tr("未找到有效内容")
                                                             : QString();
        if (!failure.isEmpty()) {
          SensorCenter::instance()->SendMidiImportEvent(false, failure, from_material);
          // A file past the reader's limits says which count it broke.
          CvToast::instance()->showTips(ToastMsg::TOAST_ERROR,
                                        refusal.isEmpty() ? failure : failure + "：" + refusal);
          return;
        }
        MidiImport import{result, {}, track, from_material, title};
        for (int index = 0; index < result->patterns.size(); ++index) {
          // There may be fewer names than patterns. A missing name and an empty one both become
          // the unnamed label.
          const QString name =
              index < result->track_names.size() ? result->track_names.at(index) : QString();
          import.rows.append(std::make_shared<SimpleMidiTrack>(
              name.isEmpty() ? tr("未命名") : name,
              QString::number(result->patterns.at(index)->NoteCount())));
        }
        if (from_material) {
          // Material skips the dialog: the song's tempos stay, the lyrics are kept and the
          // patterns become rap.
          RunMidiImport(import, MidiChoice{false, true, false, kRapPatternType});
          return;
        }
        // Without a rap singer only singing is offered, even when the target is a rap track.
        // Otherwise a given track fixes the kind, and the user chooses only when there is no
        // track.
        ImportMidiDialog::MidiType type = ImportMidiDialog::kChoose;
        if (!SingerCenter::instance()->HasRapSinger()) {
          type = ImportMidiDialog::kSing;
        } else if (track) {
          type = track->is_rap_track() ? ImportMidiDialog::kRap : ImportMidiDialog::kSing;
        }
        auto* dialog = new ImportMidiDialog(type, widget());
        // The dialog gets the same row objects that the import holds, which is how its check marks
        // reach RunMidiImport.
        dialog->initData(import.rows);
        // The lambda copies the import because the local one is gone by the time the user
        // confirms. A dialog that closes without confirming changes nothing.
        connect(dialog, &ImportMidiDialog::ConfirmImport, this,
                [this, import](bool import_tempo, bool import_lyrics, bool singing, int rap_type) {
                  RunMidiImport(import, MidiChoice{import_tempo, import_lyrics, singing, rap_type});
                });
        dialog->open();
      });
}

void TrackState::RunMidiImport(const MidiImport& import, const MidiChoice& choice) {
  const std::shared_ptr<const Work> work = SongSession::instance()->work();
  if (!work) return;
  // The existing track each checked row lands on (null for a new one), known before anything
  // changes, so that an import past the track limit changes nothing.
  QList<std::shared_ptr<const SingTrack>> existing;
  // Stays -1 when there is no target track, which gives each checked row a new one.
  int next = import.track ? work->TrackIndex(import.track) : -1;
  for (const std::shared_ptr<SimpleMidiTrack>& row : import.rows) {
    if (!row->isCheck()) continue;
    existing.append(ExistingMidiTarget(import, choice, next));
    // Checked rows take consecutive tracks, and an unchecked row uses up no place. With the target
    // at index 2 and the first and third of three rows checked, they are matched with tracks 2 and
    // 3. The index also moves on when the track there is of the wrong kind and the row gets a new
    // one.
    if (next >= 0) ++next;
  }
  if (existing.isEmpty()) {
    const QString reason = tr("未选择有效midi");
    SensorCenter::instance()->SendMidiImportEvent(false, reason, import.from_material);
    CvToast::instance()->showTips(ToastMsg::TOAST_INFO, reason);
    return;
  }
  // Only the null entries need room. Three checked rows starting at index 4 of a song with 6
  // tracks can meet tracks 4 and 5, so at least the third needs a new one.
  if (!RoomForImportedTracks(static_cast<int>(existing.count(nullptr)))) return;
  auto* parent = new QUndoCommand();
  if (choice.import_tempo && !import.result->tempos.isEmpty()) {
    auto* tempo = new SongTempoEditCommand(parent);
    tempo->RecordData(true);
    // The song's own first tempo is read before SetTempos replaces the list, since ImportedTempos
    // needs it.
    const float first_bpm =
        work->TempoSize() > 0 ? work->GetTempoByIndex(0)->tempo() : kBpmWithoutTempos;
    SongSession::instance()->edits().SetTempos(ImportedTempos(first_bpm, import.result->tempos));
    tempo->RecordData(false);
  }
  if (scene_ != nullptr) scene_->clearSelection();
  // New tracks join the song only when the step is pushed, so each takes the next place.
  int append_at = work->TrackSize();
  // Position in existing, which has entries for checked rows only, so it runs behind row once a
  // row is skipped.
  int checked = 0;
  for (int row = 0; row < import.rows.size(); ++row) {
    if (!import.rows.at(row)->isCheck()) continue;
    const std::shared_ptr<SingPattern> pattern = import.result->patterns.at(row);
    const QString row_name = import.rows.at(row)->getTrackName();
    pattern->set_name(import.from_material ? import.title : row_name);
    if (!choice.singing) pattern->set_rap_type(choice.rap_type);
    for (const std::shared_ptr<Note>& note : pattern->notes()) {
      // Dropping the lyrics replaces each one. With lyrics kept, a rap import still replaces hold
      // notes: "-" becomes the plain syllable in rap and stays "-" in singing.
      if (!choice.import_lyrics || (!choice.singing && HoldsOn(*note))) SetPlainLyric(*note);
    }
    std::shared_ptr<const SingTrack> target = existing.at(checked++);
    // The track is made under the parent before the pattern's command that targets it. append_at
    // moves on only for new tracks: two of them in a song of 6 tracks get the places 6 and 7.
    if (!target) target = NewMidiTarget(import, choice, row_name, parent, append_at++);
    auto* added = new PatternChangedCmd(target, pattern, parent);
    work->ComputeNoteRapPitchToPattern(pattern, true);
    added->SetBeforeExist(false);
    ExpandWorksDurationWhenNeed(pattern->real_pos() + pattern->real_dur());
  }
  parent->setText(tr("导入midi"));
  // Tempos, new tracks and patterns go in as one step, so a single undo takes back the whole
  // import.
  PushComposite(parent);
  SensorCenter::instance()->SendMidiImportEvent(true, QString(), import.from_material);
}

std::shared_ptr<const SingTrack> TrackState::ExistingMidiTarget(const MidiImport& import,
                                                                const MidiChoice& choice,
                                                                int index) {
  const std::shared_ptr<const Work> work = SongSession::instance()->work();
  // Null tells the caller to make a new track: there is no target, or the index lies past the last
  // track. The caller must have checked that a song is open, as work is used here without a test.
  if (!import.track || index < 0 || index >= work->TrackSize()) return nullptr;
  auto existing = std::dynamic_pointer_cast<const SingTrack>(work->GetTrackByIndex(index));
  // The comparison binds tighter than the conditional, so the track is returned only if it is a
  // SingTrack and its rap flag matches the choice: a rap track for rap, a sung one for singing.
  return existing && existing->is_rap_track() == !choice.singing ? existing : nullptr;
}

std::shared_ptr<SingTrack> TrackState::NewMidiTarget(const MidiImport& import,
                                                     const MidiChoice& choice,
                                                     const QString& row_name, QUndoCommand* parent,
                                                     int index) {
  std::shared_ptr<SingTrack> made = CreateNewSingTrack(!choice.singing, QString(), parent, index);
  made->set_rap_track(!choice.singing);
  // The row's name is used for files and for extra tracks next to a given target. Only material
  // imported without a target names its track after the singer, or after the material's title when
  // the singer is not found.
  if (import.track || !import.from_material) {
    made->set_name(row_name);
  } else {
    const std::shared_ptr<AISinger> singer =
        SingerCenter::instance()->GetSingerById(made->singer_id());
    made->set_name(singer ? singer->getName() : import.title);
  }
  return made;
}

void TrackState::HandleA2MMid(const QString& path, const float* pitch, int pitch_count,
                              const float* consonant, int consonant_count,
                              const std::shared_ptr<const AudioPattern>& source) {
  const std::shared_ptr<const Work> work = SongSession::instance()->work();
  if (!work || !RoomForImportedTracks(1)) return;
  // The window is the audible part of the source. With real_pos 1000, play_pos 200 and play_dur
  // 500 it runs from 1200 to 1700, while the start passed on is 1000. Without a source all three
  // are 0.
  const int start = source ? source->real_pos() : 0;
  const int window_start = source ? source->real_pos() + source->play_pos() : 0;
  const int window_end = source ? window_start + source->play_dur() : 0;
  const std::shared_ptr<MidiProject> result =
      CvMidiIo::praseMidi(path, start, window_start, window_end, true);
  if (!result || result->patterns.isEmpty()) {
    CvToast::instance()->showTips(ToastMsg::TOAST_ERROR,
                                  !result ? tr("解析midi文件失败") : tr("未找到有效内容"));
    return;
  }
  const std::shared_ptr<SingPattern> pattern = result->patterns.first();
  // Consonant i belongs to note i, so the loop stops at the shorter of the two. A missing
  // consonant array gives 0 and leaves the notes untouched.
  const int notes = std::min(pattern->NoteCount(), consonant != nullptr ? consonant_count : 0);
  for (int i = 0; i < notes; ++i) {
    // The absolute value is compared, so a negative length is kept as well; only values close to
    // zero are skipped.
    if (std::abs(consonant[i]) <= kConsonantThreshold) continue;
    const std::shared_ptr<Note> note = pattern->GetNote(i);
    // Note positions count from the pattern's start, but the conversion needs the place in the
    // song, as the tempo there decides how many ticks a second has. At 120 BPM with 480 ticks to a
    // quarter, a consonant of 0.1 s on a note at tick 960 ends at tick 1056, so its length is 96.
    const int note_start = pattern->real_pos() + note->pos();
    note->set_user_consonant_len(
        work->SecondsToTick(work->TickToSeconds(note_start) + consonant[i]) - note_start);
  }
  // The sung pitch goes into the new pattern before the step takes it into the song.
  const double origin = work->TickToSeconds(source ? source->real_pos() : 0);
  const int pattern_start = pattern->real_pos();
  // The callback turns a tick within the pattern into seconds since the source's start. At the
  // same tempo, with the source at tick 960 (1 s) and the pattern at 1440, curve tick 480 is song
  // tick 1920, or 2 s, and so gives 1 s.
  FillPitchFromFrames(pattern->GetCurve(CurveType::kPitch), pitch, pitch_count,
                      [&work, origin, pattern_start](int w) {
                        return work->TickToSeconds(pattern_start + w) - origin;
                      });
  auto* parent = new QUndoCommand();
  // The track joins the same parent as the pattern, ahead of it, so one undo removes both.
  std::shared_ptr<SingTrack> track = CreateNewSingTrack(false, QString(), parent, -1);
  track->set_rap_track(false);
  auto* added = new PatternChangedCmd(track, pattern, parent);
  added->SetBeforeExist(false);
  ExpandWorksDurationWhenNeed(pattern->real_pos() + pattern->real_dur());
  parent->setText(tr("导入midi"));
  SongSession::instance()->Push(parent);
}

}  // namespace cantiva
