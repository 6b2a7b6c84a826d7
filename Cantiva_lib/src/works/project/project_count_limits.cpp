/*
 * Refuses a song that has more tracks, patterns per track, notes per pattern or characters per
 * lyric than the project limits allow. One template compares and throws; small wrappers pair a
 * count with its limit and user text. The message checks and the walk over a built song share
 * these wrappers, so a changed bound holds for both.
 */
#include "works/project/project_count_limits.h"

#include <QString>

#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/track/pattern_track.h"
#include "works/project/project_limits.h"
#include "works/project/works_parse_error.h"

namespace cantiva {

namespace {

template <typename Count>
void RequireAtMost(Count count, int limit, const char* what) {
  // A count equal to the limit passes. The limit is cast to the count's type, which keeps a size_t
  // count from being compared with a signed int.
  if (count <= static_cast<Count>(limit)) return;
  throw WorksParseError(
      WorksParseError::kProtoParseFailed,
      QString::fromUtf8("%1超过上限（%2）").arg(QString::fromUtf8(what)).arg(limit));
}

void CheckPatternCount(int patterns) { RequireAtMost(patterns, kMaxTrackPatterns, "片段数量"); }

void CheckNoteCount(int notes) { RequireAtMost(notes, kMaxPatternNotes, "音符数量"); }

void CheckLyricLength(qsizetype characters) {
  RequireAtMost(characters, kMaxLyricLength, "歌词长度");
}

}  // namespace

void CheckSongTrackCount(size_t tracks) { RequireAtMost(tracks, kMaxSongTracks, "轨道数量"); }

void CheckSingTrackCounts(const proto::SingingTrack& track) {
  CheckPatternCount(track.pattern_list_size());
  for (const proto::SingingPattern& pattern : track.pattern_list()) {
    CheckNoteCount(pattern.note_list_size());
    for (const proto::Note& note : pattern.note_list()) {
      // The stored text is UTF-8: it never holds fewer bytes than characters.
      if (note.lyric().size() <= static_cast<size_t>(kMaxLyricLength)) continue;
      // More bytes than the limit need not mean too many characters: ten common Chinese characters
      // take thirty bytes. Only now is the text decoded, and its length counted in QString's
      // UTF-16 units.
      CheckLyricLength(QString::fromStdString(note.lyric()).size());
    }
  }
}

void CheckAudioTrackCounts(const proto::AudioTrack& track) {
  CheckPatternCount(track.pattern_list_size());
}

void CheckSongCounts(const Work& work) {
  CheckSongTrackCount(static_cast<size_t>(work.TrackSize()));
  for (int index = 0; index < work.TrackSize(); ++index) {
    const auto track = std::dynamic_pointer_cast<const PatternTrack>(work.GetTrackByIndex(index));
    if (!track) continue;
    CheckPatternCount(track->patterns().size());
    for (const std::shared_ptr<const Pattern>& pattern : track->patterns()) {
      const auto sing = std::dynamic_pointer_cast<const SingPattern>(pattern);
      // A pattern of another kind has already counted towards its track's patterns, but has no
      // notes to check.
      if (!sing) continue;
      CheckNoteCount(sing->NoteCount());
      for (const std::shared_ptr<const Note>& note : sing->notes()) {
        CheckLyricLength(note->lyric().size());
      }
    }
  }
}

}  // namespace cantiva
