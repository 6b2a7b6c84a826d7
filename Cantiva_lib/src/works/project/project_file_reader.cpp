#include <google/protobuf/arena.h>

#include <QFile>
#include <QVersionNumber>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "works/bean/pattern/audio_pattern.h"
#include "works/bean/track/audio_track.h"
#include "works/bean/track/sing_track.h"
#include "works/project/audio_relink.h"
#include "works/project/guarded_read.h"
#include "works/project/project_file_manager.h"
#include "works/project/project_file_version.h"
#include "works/project/project_limits.h"

namespace cantiva {

namespace {

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

[[noreturn]] void Fail(int32_t code) { throw WorksParseError(code); }

// Parses the whole of |file| into |model|. The file is mapped rather than read, so that its
// bytes are not held twice while parsing, and unmapped as soon as the parse is done; a file
// that cannot be mapped (an empty one among them) is read.
bool ParseFile(QFile& file, proto::AppModel* model) {
  const qint64 size = file.size();
  if (size > std::numeric_limits<int>::max()) return false;
  if (uchar* mapped = size > 0 ? file.map(0, size) : nullptr) {
    const bool parsed = model->ParseFromArray(mapped, static_cast<int>(size));
    file.unmap(mapped);
    return parsed;
  }
  const QByteArray bytes = file.readAll();
  return bytes.size() <= std::numeric_limits<int>::max() &&
         model->ParseFromArray(bytes.constData(), static_cast<int>(bytes.size()));
}

// Builds one song from a parsed message; throws WorksParseError on the first failure.
class WorkBuilder {
 public:
  WorkBuilder(const ProjectFileManager& manager, const proto::AppModel& model, QString path)
      : manager_(manager), model_(model), path_(std::move(path)) {}

  std::shared_ptr<Work> Build() {
    const QVersionNumber version = QVersionNumber::fromString(Text(model_.version()));
    if (QVersionNumber::compare(version, kProjectFileVersion) > 0) {
      Fail(WorksParseError::kVersionMismatch);
    }
    work_ = std::make_shared<Work>();
    work_->set_project_file_path(path_);
    work_->set_version_number(version);
    ReadSettings();
    ReadTempos();
    ReadStructureLists();
    // One track at a time, so that only one track's messages exist at once.
    int64_t song_ticks = 0;
    for (const google::protobuf::Any& element : model_.track_list()) {
      google::protobuf::Arena arena;
      // A damaged element still yields the fields decoded before the damage; elements of
      // another kind, and audio tracks without a project path, are skipped.
      if (element.Is<proto::SingingTrack>()) {
        auto* sing = google::protobuf::Arena::CreateMessage<proto::SingingTrack>(&arena);
        element.UnpackTo(sing);
        CheckCurveLengths(*sing, song_ticks);
        ReadSingTrack(*sing);
      } else if (element.Is<proto::AudioTrack>() && !path_.isEmpty()) {
        auto* audio = google::protobuf::Arena::CreateMessage<proto::AudioTrack>(&arena);
        element.UnpackTo(audio);
        ReadAudioTrack(*audio);
      }
    }
    manager_.HandleVersionDiff(work_);
    return work_;
  }

 private:
  void ReadSettings() {
    work_->set_duration(model_.duration());
    work_->master().set_volume(model_.has_master() ? model_.master().volume() : 0.0f);
    work_->set_piano_cells(model_.piano_cells());
    work_->set_loop_start(model_.loop_start());
    work_->set_loop_end(model_.loop_end());
    work_->set_is_adsorb(model_.is_open_adsorb());
    work_->set_triplets(model_.is_triplets());
    work_->set_is_last_play(model_.is_last_play());
    work_->set_is_loop(model_.is_loop());
  }

  static void RequireListLength(int length) {
    if (length > kMaxStructureListEntries) Fail(WorksParseError::kProtoParseFailed);
  }

  void ReadTempos() {
    if (model_.tempo_list().empty()) Fail(WorksParseError::kProtoParseFailed);
    RequireListLength(model_.tempo_list().size());
    bool first = true;
    for (const proto::SongTempo& tempo : model_.tempo_list()) {
      if (tempo.pos() < 0) Fail(WorksParseError::kProtoParseFailed);
      const float bpm = static_cast<float>(tempo.tempo()) / 100.0f;
      if (ProjectFileManager::CheckBpmInvalid(bpm)) Fail(WorksParseError::kBpmInvalid);
      // The song always starts with its first tempo.
      work_->AddTempo(first ? 0 : tempo.pos(), bpm);
      first = false;
    }
  }

  void ReadStructureLists() {
    for (const int length :
         {model_.mark_list().size(), model_.beat_list().size(), model_.tone_list().size()}) {
      RequireListLength(length);
    }
    for (const proto::SongMark& mark : model_.mark_list()) {
      work_->AddMark(mark.pos(), Text(mark.mark()));
    }
    for (const proto::SongBeat& beat : model_.beat_list()) {
      // Bar arithmetic divides by both numbers, so a time signature without them is damage.
      if (!beat.has_beat_size() || beat.beat_size().numerator() < 1 ||
          beat.beat_size().denominator() < 1) {
        Fail(WorksParseError::kProtoParseFailed);
      }
      work_->AddBeat(beat.pos(), beat.beat_size().numerator(), beat.beat_size().denominator());
    }
    if (model_.tone_list().empty()) {
      work_->AddTone(0, Text(model_.current_tone()));
      return;
    }
    for (const proto::SongTone& tone : model_.tone_list()) {
      work_->AddTone(tone.pos(), Text(tone.tone()));
    }
  }

  // Singing patterns keep three floats per tick, so their lengths decide how much memory the
  // song takes: they are checked, alone and with those of the tracks before (|song_ticks|),
  // before any pattern of the track is made.
  static void CheckCurveLengths(const proto::SingingTrack& sing, int64_t& song_ticks) {
    for (const proto::SingingPattern& clip : sing.pattern_list()) {
      const int64_t length = clip.real_dur();
      song_ticks += std::max<int64_t>(length, 0);
      const bool valid = length >= 0 && length <= kMaxPatternTicks &&
                         song_ticks <= kMaxSongCurveTicks &&
                         clip.real_pos() + length <= std::numeric_limits<int32_t>::max();
      if (!valid) Fail(WorksParseError::kProtoParseFailed);
    }
  }

  template <typename Message>
  static void ReadTrackHead(const Message& message, TrackType type, Track* track) {
    track->set_volume(message.volume());
    track->set_pan(message.pan());
    track->set_mute(message.mute());
    track->set_name(Text(message.name()));
    track->set_solo(message.solo());
    track->set_color(Text(message.color()));
    track->set_type(type);
  }

  void ReadSingTrack(const proto::SingingTrack& message) {
    auto track = std::make_shared<SingTrack>();
    ReadTrackHead(message, TrackType::kSing, track.get());
    track->set_singer_id(Text(message.ai_singer_id()));
    track->set_reverb_open(message.is_reverb_open());
    track->set_reverb_type(message.reverb_type());
    track->set_reverb_db(message.reverb_db());
    track->set_rap_track(message.is_rap_track());
    for (const proto::SingingPattern& clip : message.pattern_list()) {
      auto pattern = ReadSingPattern(clip, track->is_rap_track());
      track->AddPattern(pattern);
      work_->MarkNotes(pattern);
    }
    work_->AddTrack(track);
  }

  std::shared_ptr<SingPattern> ReadSingPattern(const proto::SingingPattern& clip, bool rap_track) {
    if (clip.play_pos() < 0) Fail(WorksParseError::kProtoParseFailed);
    auto pattern = std::make_shared<SingPattern>(Text(clip.name()), clip.real_pos(),
                                                 clip.real_dur(), clip.play_pos(), clip.play_dur());
    pattern->set_mute(clip.is_mute());
    if (rap_track) {
      pattern->set_rap_type(clip.rap_type() == 0 ? 1 : clip.rap_type());
    } else {
      pattern->set_rap_type(-1);
    }
    pattern->set_sing_method_id(Text(clip.sing_method_id()));
    for (const proto::Note& note : clip.note_list()) pattern->AddNote(ReadNote(note));
    manager_.ApplyLineParamNodes(clip.edited_pitch_line(), pattern, CurveType::kPitch);
    manager_.ApplyLineParamNodes(clip.edited_energy_value_line(), pattern, CurveType::kPower);
    manager_.ApplyLineParamNodes(clip.edited_volume_line(), pattern, CurveType::kVolume);
    return pattern;
  }

  static std::shared_ptr<Note> ReadNote(const proto::Note& message) {
    auto note =
        std::make_shared<Note>(message.start_pos(), message.width_pos(), message.key_index());
    note->set_lyric(Text(message.lyric()));
    note->set_pronouncing(Text(message.pronouncing()));
    note->set_user_consonant_len(message.user_consonant_len());
    note->set_user_sp_len(message.user_sp_len());
    note->set_tone(message.tone());
    note->set_left_pitch(message.left_pitch());
    note->set_right_pitch(message.right_pitch());
    const proto::Vibrato& vibrato = message.vibrato();
    if (vibrato.end() > vibrato.start()) {
      note->vibrato()->SetParams(vibrato.start(), vibrato.end(), vibrato.frequency(),
                                 vibrato.amplitude(), vibrato.phase(), vibrato.attack_x(),
                                 vibrato.attack_y(), vibrato.release_x(), vibrato.release_y());
    }
    return note;
  }

  void ReadAudioTrack(const proto::AudioTrack& message) {
    auto track = std::make_shared<AudioTrack>();
    ReadTrackHead(message, TrackType::kAudio, track.get());
    for (const proto::AudioPattern& clip : message.pattern_list()) {
      // The stored path is only ever looked at and read, never written or run.
      QString file = Text(clip.audio_file_path());
      if (!QFile::exists(file)) file = RelinkAudioFile(file, path_);
      if (file.isEmpty() || !QFile::exists(file)) continue;
      auto pattern =
          std::make_shared<AudioPattern>(file, Text(clip.name()), clip.real_pos(), clip.real_dur(),
                                         clip.play_pos(), clip.play_dur());
      pattern->set_pitch(clip.rising_falling_tone());
      pattern->set_mute(clip.is_mute());
      track->AddPattern(pattern);
    }
    if (!track->IsEmpty()) work_->AddTrack(track);
  }

  const ProjectFileManager& manager_;
  const proto::AppModel& model_;
  const QString path_;
  std::shared_ptr<Work> work_;
};

}  // namespace

std::shared_ptr<Work> ProjectFileManager::ParseNewWorkFile(const QString& path,
                                                           WorksParseError* error) const {
  return GuardedRead(error, [&] {
    if (!QFile::exists(path)) Fail(WorksParseError::kFileNotExist);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) Fail(WorksParseError::kFileOpenFailed);
    google::protobuf::Arena arena;
    auto* model = google::protobuf::Arena::CreateMessage<proto::AppModel>(&arena);
    if (!ParseFile(file, model)) Fail(WorksParseError::kProtoParseFailed);
    file.close();
    return BuildWork(*model, error, path);
  });
}

std::shared_ptr<Work> ProjectFileManager::ParseNewWorkFile(proto::AppModel model,
                                                           WorksParseError* error,
                                                           const QString& path) const {
  return BuildWork(model, error, path);
}

std::shared_ptr<Work> ProjectFileManager::BuildWork(const proto::AppModel& model,
                                                    WorksParseError* error,
                                                    const QString& path) const {
  if (error != nullptr) error->set_code(WorksParseError::kUnknown);
  auto work = GuardedRead(error, [&] { return WorkBuilder(*this, model, path).Build(); });
  if (work && error != nullptr) error->set_code(WorksParseError::kNoError);
  return work;
}

std::shared_ptr<Work> ProjectFileManager::ParseNewWorkFile(const std::string& bytes,
                                                           WorksParseError* error) const {
  if (error != nullptr) error->set_code(WorksParseError::kUnknown);
  google::protobuf::Arena arena;
  auto* model = google::protobuf::Arena::CreateMessage<proto::AppModel>(&arena);
  if (!model->ParseFromString(bytes)) {
    if (error != nullptr) error->set_code(WorksParseError::kProtoParseFailed);
    return nullptr;
  }
  return BuildWork(*model, error, QString());
}

}  // namespace cantiva
