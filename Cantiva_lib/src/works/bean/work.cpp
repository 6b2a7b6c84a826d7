/*
 * Keeps the song's track list and answers questions about the song as a whole: which patterns are
 * sung, which tracks fall silent, how long it plays and which span to export. The look-ups and
 * filters are free functions over the track list, so const and mutable getters share one
 * implementation and differ in the constness of what they return. The time queries work out
 * positions in ticks and convert them to seconds through the tempo map at the end. Tracks are held
 * by shared pointer, so one taken off the list lives on while somebody else holds it.
 */
#include "works/bean/work.h"

#include <glog/logging.h>

#include <QDebug>
#include <QDir>
#include <algorithm>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <sstream>

#include "works/bean/time_base.h"
#include "works/bean/track/pattern_track.h"

namespace cantiva {

namespace {

bool IsSingTrack(const Track& track) { return track.type() == static_cast<int>(TrackType::kSing); }

// Null for a null track as well as for one of another class, so callers can pass a failed look-up
// straight in. The result does not own the track.
PatternTrack* AsPatternTrack(const std::shared_ptr<Track>& track) {
  return dynamic_cast<PatternTrack*>(track.get());
}

// The look-ups behind the getters; each getter decides whether its caller may write what it finds.
using TrackList = QList<std::shared_ptr<Track>>;

std::shared_ptr<Track> TrackAt(const TrackList& tracks, int index) {
  if (index >= 0 && index < tracks.size()) return tracks[index];
  qDebug().noquote().nospace() << "get track invalid index: " << index;
  return nullptr;
}

std::shared_ptr<Track> TrackWithId(const TrackList& tracks, TrackID id) {
  if (tracks.isEmpty()) {
    LOG(INFO) << "Track list is empty " << id;
    return nullptr;
  }
  for (const auto& track : tracks) {
    if (track->track_id() == id) return track;
  }
  LOG(ERROR) << "Can not found track " << id;
  return nullptr;
}

std::shared_ptr<Pattern> PatternWithId(const TrackList& tracks, PatternID id) {
  // The temporary shared pointer ends with this statement; the raw pointer stays valid because the
  // list still owns the track.
  PatternTrack* pattern_track = AsPatternTrack(TrackWithId(tracks, id.track_id));
  if (!pattern_track) {
    LOG(ERROR) << "Cannot found track " << id.track_id;
    return nullptr;
  }
  return pattern_track->GetPattern(id);
}

template <class T>
QList<std::shared_ptr<T>> SingTracks(const TrackList& tracks) {
  QList<std::shared_ptr<T>> result;
  for (const auto& track : tracks) {
    if (IsSingTrack(*track)) result.append(track);
  }
  return result;
}

// T is Pattern or const Pattern; the shared pointers convert on append, so a const caller receives
// read-only handles to the same objects, not copies.
template <class T>
QList<std::shared_ptr<T>> SingPatterns(const TrackList& tracks) {
  QList<std::shared_ptr<T>> result;
  for (const auto& track : tracks) {
    PatternTrack* pattern_track = AsPatternTrack(track);
    if (!pattern_track || !IsSingTrack(*track)) continue;
    for (const auto& pattern : pattern_track->patterns()) result.append(pattern);
  }
  return result;
}

// Singing tracks without patterns are passed over, so an empty first track does not hide a pattern
// on the second. The static cast relies on singing tracks holding SingPattern objects.
std::shared_ptr<SingPattern> FirstSingPattern(const TrackList& tracks) {
  for (const auto& track : tracks) {
    PatternTrack* pattern_track = AsPatternTrack(track);
    if (pattern_track && IsSingTrack(*track) && !pattern_track->IsEmpty()) {
      return std::static_pointer_cast<SingPattern>(pattern_track->GetPattern(0));
    }
  }
  return nullptr;
}

}  // namespace

Work::Work() = default;

Work::Work(int id) : id_(id) {}

// Tracks are copied through their virtual Clone(), the rest by value. A setting added to the class
// must be added here too, or saved copies carry its default instead of the song's value.
std::shared_ptr<Work> Work::Clone() const {
  auto copy = std::make_shared<Work>(id_);
  for (const auto& track : tracks_) copy->tracks_.append(track->Clone());
  copy->tempo_map_ = tempo_map_;
  copy->project_file_path_ = project_file_path_;
  copy->version_number_ = version_number_;
  copy->master_ = master_;
  copy->duration_ = duration_;
  copy->piano_cells_ = piano_cells_;
  copy->loop_start_ = loop_start_;
  copy->loop_end_ = loop_end_;
  copy->is_open_loop_ = is_open_loop_;
  copy->is_last_play_ = is_last_play_;
  copy->is_open_adsorb_ = is_open_adsorb_;
  copy->is_triplets_ = is_triplets_;
  return copy;
}

void Work::set_project_file_path(const QString& path) {
  project_file_path_ = QDir::toNativeSeparators(path);
}

void Work::AddTrack(const std::shared_ptr<Track>& track) { tracks_.append(track); }

void Work::InsertTrack(int index, const std::shared_ptr<Track>& track) {
  // The clamp keeps the position within what QList::insert accepts: with 3 tracks, index 9 appends
  // at 3 and index -2 inserts at 0.
  tracks_.insert(std::clamp(index, 0, TrackSize()), track);
}

// Passes the list's reference to the caller, who can keep the track and insert it again later.
std::shared_ptr<Track> Work::RemoveTrack(int index) {
  if (index < 0 || index >= TrackSize()) return nullptr;
  return tracks_.takeAt(index);
}

void Work::RemoveTrack(const std::shared_ptr<Track>& track) {
  const int index = TrackIndex(track);
  if (index >= 0) tracks_.removeAt(index);
}

// Compares object addresses, so a clone with the same id is not found; the result is then -1,
// which RemoveTrack relies on.
int Work::TrackIndex(const std::shared_ptr<const Track>& track) const {
  return static_cast<int>(tracks_.indexOf(track));
}

int Work::TrackSize() const { return static_cast<int>(tracks_.size()); }

std::shared_ptr<const Track> Work::GetTrackByIndex(int index) const {
  return TrackAt(tracks_, index);
}

std::shared_ptr<Track> Work::GetTrackByIndex(int index) { return TrackAt(tracks_, index); }

std::shared_ptr<const Track> Work::GetTrack(TrackID id) const { return TrackWithId(tracks_, id); }

std::shared_ptr<Track> Work::GetTrack(TrackID id) { return TrackWithId(tracks_, id); }

std::shared_ptr<const Pattern> Work::GetPattern(PatternID id) const {
  return PatternWithId(tracks_, id);
}

std::shared_ptr<Pattern> Work::GetPattern(PatternID id) { return PatternWithId(tracks_, id); }

QList<std::shared_ptr<const Track>> Work::GetAllSingTrack() const {
  return SingTracks<const Track>(tracks_);
}

QList<std::shared_ptr<Track>> Work::GetAllSingTrack() { return SingTracks<Track>(tracks_); }

QList<std::shared_ptr<const Pattern>> Work::GetAllSingPattern() const {
  return SingPatterns<const Pattern>(tracks_);
}

QList<std::shared_ptr<Pattern>> Work::GetAllSingPattern() { return SingPatterns<Pattern>(tracks_); }

QList<PatternID> Work::GetAllSingPatternID() const {
  QList<PatternID> result;
  for (const auto& track : tracks_) {
    PatternTrack* pattern_track = AsPatternTrack(track);
    if (!pattern_track) continue;
    for (const auto& pattern : pattern_track->patterns()) result.append(pattern->pattern_id());
  }
  return result;
}

std::shared_ptr<const SingPattern> Work::DefaultSingPattern() const {
  return FirstSingPattern(tracks_);
}

std::shared_ptr<SingPattern> Work::DefaultSingPattern() { return FirstSingPattern(tracks_); }

int Work::GetSingTrackCount() const { return static_cast<int>(GetAllSingTrack().size()); }

// The order of the tests gives solo its priority: a track both soloed and muted is heard. The
// final scan may include the track itself, since it is known not to be soloed by then. A null
// track needs no muting.
bool Work::CheckTrackNeedMute(const std::shared_ptr<const Track>& track) const {
  if (!track || track->solo()) return false;
  if (track->mute()) return true;
  return std::any_of(tracks_.cbegin(), tracks_.cend(),
                     [](const auto& other) { return other->solo(); });
}

double Work::GetMaxPlayTime() const {
  // -1 marks that no note has been found, which keeps a song without notes apart from one whose
  // last note ends at tick 0.
  int64_t end_tick = -1;
  for (const auto& pattern : GetAllSingPattern()) {
    // The cast holds because GetAllSingPattern() collects from singing tracks alone.
    const auto& sing_pattern = static_cast<const SingPattern&>(*pattern);
    if (sing_pattern.IsEmpty()) continue;
    const auto& last = sing_pattern.notes().last();
    // Note positions count from the pattern start, so real_pos is added: a pattern at 1920 whose
    // last note is at 480 and lasts 240 ends at 2640. The sum is widened to 64 bits before adding.
    // It reads the last list entry, so it depends on the notes being kept in order.
    end_tick = std::max(end_tick, int64_t{sing_pattern.real_pos()} + last->pos() + last->dur());
  }
  // One quarter note of silence after the last note.
  end_tick = end_tick < 0 ? duration_ : end_tick + kTicksPerQuarter;
  return tempo_map_.TickToSeconds(end_tick);
}

std::pair<double, double> Work::GetDefaultExportRange() const {
  // Starts at the largest double so that the first pattern's start replaces it. A start greater
  // than the end therefore tells the caller that there was nothing to export.
  double start = std::numeric_limits<double>::max();
  double end = 0;
  for (const auto& track : tracks_) {
    PatternTrack* pattern_track = AsPatternTrack(track);
    if (!pattern_track) continue;
    for (const auto& pattern : pattern_track->patterns()) {
      // The audible window begins play_pos ticks into the pattern. With real_pos 960, play_pos 480
      // and play_dur 1920 it runs from tick 1440 to 3360, which at 480 ticks per quarter and 120
      // BPM is 1.5 to 3.5 seconds.
      const int64_t play_start = int64_t{pattern->real_pos()} + pattern->play_pos();
      start = std::min(start, tempo_map_.TickToSeconds(play_start));
      end = std::max(end, tempo_map_.TickToSeconds(play_start + pattern->play_dur()));
    }
  }
  return {start, end};
}

void Work::Dump() const {
  LOG(INFO) << "Work info: ";
  LOG(INFO) << "Project file path: " << project_file_path_.toStdString();
  LOG(INFO) << "Project version: " << version_number_.toString().toStdString();
  LOG(INFO) << "Project duration: " << duration_;
  LOG(INFO) << "is_open_loop_ " << is_open_loop_ << ", loop_start_ " << loop_start_
            << ", loop_end_ " << loop_end_;
  LOG(INFO) << "is_open_adsorb_ " << is_open_adsorb_;
  LOG(INFO) << "is_triplets_ " << is_triplets_;
  // Collected in a stream first so that the whole tempo list lands in one log entry.
  std::ostringstream tempos;
  tempos << std::fixed << std::setprecision(6) << "Tempo ";
  for (int i = 0; i < tempo_map_.TempoSize(); ++i) {
    const auto tempo = tempo_map_.GetTempoByIndex(i);
    tempos << "(" << tempo->pos() << ", " << tempo->tempo() << ")";
  }
  LOG(INFO) << tempos.str();
  for (const auto& track : tracks_) {
    LOG(INFO) << "Track info " << track->name().toStdString();
    if (!IsSingTrack(*track)) continue;
    for (const auto& pattern : AsPatternTrack(track)->patterns()) {
      static_cast<const SingPattern&>(*pattern).Dump();
    }
  }
  LOG(INFO) << "Work information end!";
}

}  // namespace cantiva
