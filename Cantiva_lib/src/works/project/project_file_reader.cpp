#include <google/protobuf/any.pb.h>
#include <google/protobuf/arena.h>

#include <QFile>
#include <QVersionNumber>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "works/bean/pattern/audio_pattern.h"
#include "works/bean/track/audio_track.h"
#include "works/bean/track/sing_track.h"
#include "works/project/audio_relink.h"
#include "works/project/curve_nodes.h"
#include "works/project/guarded_read.h"
#include "works/project/project_count_limits.h"
#include "works/project/project_file_bytes.h"
#include "works/project/project_file_layout.h"
#include "works/project/project_file_manager.h"
#include "works/project/project_file_version.h"
#include "works/project/project_limits.h"

namespace cantiva {

namespace {

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

[[noreturn]] void Fail(int32_t code) { throw WorksParseError(code); }

wire::ByteRange RangeOf(const std::string& bytes) { return {bytes.data(), bytes.size()}; }

bool ParseMessage(wire::ByteRange bytes, google::protobuf::MessageLite* message) {
  return message->ParseFromArray(bytes.data, static_cast<int>(bytes.size));
}

// Tells a track element's kind by its type, as Any::Is does.
template <typename Message>
bool ElementIs(const project_layout::TrackElement& element) {
  google::protobuf::Any type;
  type.set_type_url(element.type_url.data, element.type_url.size);
  return type.Is<Message>();
}

// One singing track parsed from an element: the message, and the node lists of its patterns
// when they were decoded straight from the bytes (none when protobuf parsed them).
struct ParsedSingTrack {
  proto::SingingTrack* message = nullptr;
  std::optional<std::vector<project_layout::PatternCurveNodes>> curves;
};

// How the tracks of a song are parsed: taken apart at the wire level where their bytes allow,
// or by protobuf alone, as a song built from a parsed message always was.
enum class TrackParsing { kWireLevel, kProtobufOnly };

// Parses a singing track on |arena|. Regular bytes are taken apart so that the node lists
// never become messages; anything else, including a track protobuf parses only in part, is
// parsed by protobuf whole, so that a damaged track yields the fields decoded before the
// damage exactly as it always did.
ParsedSingTrack ParseSingTrack(wire::ByteRange bytes, TrackParsing parsing,
                               google::protobuf::Arena* arena) {
  ParsedSingTrack track;
  track.message = google::protobuf::Arena::CreateMessage<proto::SingingTrack>(arena);
  std::optional<project_layout::SingTrackLayout> layout;
  if (parsing == TrackParsing::kWireLevel) layout = project_layout::SplitSingTrack(bytes);
  if (layout) {
    bool parsed = ParseMessage(RangeOf(layout->head), track.message);
    for (size_t i = 0; parsed && i < layout->patterns.size(); ++i) {
      parsed = ParseMessage(RangeOf(layout->patterns[i].head), track.message->add_pattern_list());
    }
    if (parsed) {
      track.curves.emplace();
      for (project_layout::PatternLayout& pattern : layout->patterns) {
        track.curves->push_back(std::move(pattern.curves));
      }
      return track;
    }
  }
  ParseMessage(bytes, track.message);
  return track;
}

// Builds one song from a parsed message; throws WorksParseError on the first failure.
class WorkBuilder {
 public:
  WorkBuilder(const ProjectFileManager& manager, const proto::AppModel& model,
              const std::vector<project_layout::TrackElement>& tracks, TrackParsing parsing,
              QString path, const ProjectFileBytes* file)
      : manager_(manager),
        model_(model),
        tracks_(tracks),
        parsing_(parsing),
        path_(std::move(path)),
        file_(file) {}

  std::shared_ptr<Work> Build() {
    CheckSongTrackCount(tracks_.size());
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
    for (const project_layout::TrackElement& element : tracks_) {
      google::protobuf::Arena arena;
      // A damaged element still yields the fields decoded before the damage; elements of
      // another kind, and audio tracks without a project path, are skipped.
      if (ElementIs<proto::SingingTrack>(element)) {
        const ParsedSingTrack sing = ParseSingTrack(element.value, parsing_, &arena);
        CheckSingTrackCounts(*sing.message);
        CheckCurveLengths(*sing.message, song_ticks);
        ReadSingTrack(sing);
      } else if (ElementIs<proto::AudioTrack>(element) && !path_.isEmpty()) {
        auto* audio = google::protobuf::Arena::CreateMessage<proto::AudioTrack>(&arena);
        ParseMessage(element.value, audio);
        CheckAudioTrackCounts(*audio);
        ReadAudioTrack(*audio);
      }
      if (file_ != nullptr) file_->Release(element.value);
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
    QList<std::shared_ptr<Tempo>> tempos;
    tempos.reserve(model_.tempo_list().size());
    for (const proto::SongTempo& tempo : model_.tempo_list()) {
      if (tempo.pos() < 0) Fail(WorksParseError::kProtoParseFailed);
      const float bpm = static_cast<float>(tempo.tempo()) / 100.0f;
      if (ProjectFileManager::CheckBpmInvalid(bpm)) Fail(WorksParseError::kBpmInvalid);
      // The song always starts with its first tempo.
      tempos.append(std::make_shared<Tempo>(tempos.isEmpty() ? 0 : tempo.pos(), bpm));
    }
    // One re-timing for the whole list.
    work_->AddTempos(tempos);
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

  void ReadSingTrack(const ParsedSingTrack& parsed) {
    const proto::SingingTrack& message = *parsed.message;
    auto track = std::make_shared<SingTrack>();
    ReadTrackHead(message, TrackType::kSing, track.get());
    track->set_singer_id(Text(message.ai_singer_id()));
    track->set_reverb_open(message.is_reverb_open());
    track->set_reverb_type(message.reverb_type());
    track->set_reverb_db(message.reverb_db());
    track->set_rap_track(message.is_rap_track());
    for (int i = 0; i < message.pattern_list_size(); ++i) {
      auto pattern =
          ReadSingPattern(message.pattern_list(i), track->is_rap_track(),
                          parsed.curves ? &(*parsed.curves)[static_cast<size_t>(i)] : nullptr);
      track->AddPattern(pattern);
      work_->MarkNotes(pattern);
    }
    work_->AddTrack(track);
  }

  // |nodes| holds the pattern's curves when they were decoded from the bytes; without it they
  // are read from |clip|'s node messages.
  std::shared_ptr<SingPattern> ReadSingPattern(const proto::SingingPattern& clip, bool rap_track,
                                               const project_layout::PatternCurveNodes* nodes) {
    if (clip.play_pos() < 0) Fail(WorksParseError::kProtoParseFailed);
    const int ticks = clip.real_dur() + 1;
    auto pattern = std::make_shared<SingPattern>(
        Text(clip.name()), clip.real_pos(), clip.real_dur(), clip.play_pos(), clip.play_dur(),
        nodes != nullptr ? CurvesOf(*nodes, clip.real_pos(), ticks)
                         : std::make_shared<CurveContainer>(ticks));
    pattern->set_mute(clip.is_mute());
    if (rap_track) {
      pattern->set_rap_type(clip.rap_type() == 0 ? 1 : clip.rap_type());
    } else {
      pattern->set_rap_type(-1);
    }
    pattern->set_sing_method_id(Text(clip.sing_method_id()));
    for (const proto::Note& note : clip.note_list()) pattern->AddNote(ReadNote(note));
    if (nodes == nullptr) ApplyNodeMessages(clip, pattern);
    return pattern;
  }

  void ApplyNodeMessages(const proto::SingingPattern& clip,
                         const std::shared_ptr<SingPattern>& pattern) const {
    manager_.ApplyLineParamNodes(clip.edited_pitch_line(), pattern, CurveType::kPitch);
    manager_.ApplyLineParamNodes(clip.edited_energy_value_line(), pattern, CurveType::kPower);
    manager_.ApplyLineParamNodes(clip.edited_volume_line(), pattern, CurveType::kVolume);
  }

  // Curves of |ticks| values written once each, straight from the decoded nodes.
  static std::shared_ptr<CurveContainer> CurvesOf(const project_layout::PatternCurveNodes& nodes,
                                                  int real_pos, int ticks) {
    auto curves = CurveContainer::MakeForOverwrite(ticks);
    for (int type = 0; type < kCurveTypeCount; ++type) {
      WriteWholeCurve(nodes[static_cast<size_t>(type)], real_pos, curves->Curve(type).data(),
                      ticks);
    }
    return curves;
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
  const std::vector<project_layout::TrackElement>& tracks_;
  const TrackParsing parsing_;
  const QString path_;
  // Where the tracks lie, when they lie in a file that can give back what was read.
  const ProjectFileBytes* file_;
  std::shared_ptr<Work> work_;
};

std::shared_ptr<Work> BuildFromParts(const ProjectFileManager& manager,
                                     const proto::AppModel& model,
                                     const std::vector<project_layout::TrackElement>& tracks,
                                     TrackParsing parsing, WorksParseError* error,
                                     const QString& path, const ProjectFileBytes* file) {
  if (error != nullptr) error->set_code(WorksParseError::kUnknown);
  auto work = GuardedRead(
      error, [&] { return WorkBuilder(manager, model, tracks, parsing, path, file).Build(); });
  if (work && error != nullptr) error->set_code(WorksParseError::kNoError);
  return work;
}

// Reads a whole project file's bytes.
std::shared_ptr<Work> ReadWork(const ProjectFileManager& manager, wire::ByteRange bytes,
                               WorksParseError* error, const QString& path,
                               const ProjectFileBytes* file) {
  google::protobuf::Arena arena;
  auto* model = google::protobuf::Arena::CreateMessage<proto::AppModel>(&arena);
  // Regular bytes leave the track list in place; anything else is protobuf's to parse whole.
  if (std::optional<project_layout::ModelLayout> layout = project_layout::SplitModel(bytes)) {
    if (ParseMessage(RangeOf(layout->head), model)) {
      return BuildFromParts(manager, *model, layout->tracks, TrackParsing::kWireLevel, error, path,
                            file);
    }
  }
  if (!ParseMessage(bytes, model)) Fail(WorksParseError::kProtoParseFailed);
  return manager.BuildWork(*model, error, path);
}

}  // namespace

std::shared_ptr<Work> ProjectFileManager::ParseNewWorkFile(const QString& path,
                                                           WorksParseError* error) const {
  return GuardedRead(error, [&] {
    if (!QFile::exists(path)) Fail(WorksParseError::kFileNotExist);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) Fail(WorksParseError::kFileOpenFailed);
    if (file.size() > std::numeric_limits<int>::max()) Fail(WorksParseError::kProtoParseFailed);
    const ProjectFileBytes bytes(file);
    return ReadWork(*this, bytes.bytes(), error, path, &bytes);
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
  std::vector<project_layout::TrackElement> tracks;
  tracks.reserve(static_cast<size_t>(model.track_list_size()));
  for (const google::protobuf::Any& element : model.track_list()) {
    tracks.push_back({RangeOf(element.type_url()), RangeOf(element.value())});
  }
  return BuildFromParts(*this, model, tracks, TrackParsing::kProtobufOnly, error, path, nullptr);
}

std::shared_ptr<Work> ProjectFileManager::ParseNewWorkFile(const std::string& bytes,
                                                           WorksParseError* error) const {
  if (error != nullptr) error->set_code(WorksParseError::kUnknown);
  return GuardedRead(error,
                     [&] { return ReadWork(*this, RangeOf(bytes), error, QString(), nullptr); });
}

}  // namespace cantiva
