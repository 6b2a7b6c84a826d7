#include "works/project/project_count_limits.h"

#include <QString>

#include "works/project/project_limits.h"
#include "works/project/works_parse_error.h"

namespace cantiva {

namespace {

template <typename Count>
void RequireAtMost(Count count, int limit, const char* what) {
  if (count <= static_cast<Count>(limit)) return;
  throw WorksParseError(
      WorksParseError::kProtoParseFailed,
      QString::fromUtf8("%1超过上限（%2）").arg(QString::fromUtf8(what)).arg(limit));
}

void CheckPatternCount(int patterns) { RequireAtMost(patterns, kMaxTrackPatterns, "片段数量"); }

}  // namespace

void CheckSongTrackCount(size_t tracks) { RequireAtMost(tracks, kMaxSongTracks, "轨道数量"); }

void CheckSingTrackCounts(const proto::SingingTrack& track) {
  CheckPatternCount(track.pattern_list_size());
  for (const proto::SingingPattern& pattern : track.pattern_list()) {
    RequireAtMost(pattern.note_list_size(), kMaxPatternNotes, "音符数量");
    for (const proto::Note& note : pattern.note_list()) {
      // The stored text is UTF-8: it never holds fewer bytes than characters.
      if (note.lyric().size() <= static_cast<size_t>(kMaxLyricLength)) continue;
      RequireAtMost(QString::fromStdString(note.lyric()).size(), kMaxLyricLength, "歌词长度");
    }
  }
}

void CheckAudioTrackCounts(const proto::AudioTrack& track) {
  CheckPatternCount(track.pattern_list_size());
}

}  // namespace cantiva
