#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>

#include "works/bean/curve/curve_type.h"
#include "works/bean/pattern/pattern_id.h"

namespace cantiva {

class FragmentFeature;
class SingPattern;
class TempoMap;
class Work;

// What ResetParams needs of the song: the identities of its patterns and, per singing
// pattern, its notes and length. Taken where the song is edited (the user-interface thread)
// and handed over, so the stores never read the live song.
struct ResultStoreLayout {
  struct SingPatternEntry {
    PatternID id;
    // Note identities in the pattern's order.
    QList<int64_t> note_ids;
    int real_dur = 0;
    bool size_changed = false;
  };

  static ResultStoreLayout Of(const Work& work);

  // Every pattern of every track, audio patterns included.
  QList<PatternID> live_patterns;
  QList<SingPatternEntry> sing_patterns;
};

// What the editor keeps of the synthesis service's replies, per singing pattern and
// independent of how the pattern was cut into fragments: the service pitch (Hz) and power
// on the pattern's tick grid (index i is tick real_pos + i), and per note the consonant
// length and the rap pitch-trend pair the service chose.
//
// The rendering pipeline writes the stores from its own threads while the editors read
// them on the user-interface thread, so every operation takes the stores' own lock. The
// stores never read the song: the caller hands them a tempo map (a copy, on a thread other
// than the user-interface thread) and, for ResetParams, the layout taken from the song. Only
// SetNoteConsonant and SetRapCtrlInfo write into notes (user-interface thread only). Reads
// never create entries.
class SynthesisResultStores {
 public:
  // Stores the base (or rap) reply's pitch, consonant lengths and rap pairs of a fragment.
  void AddBaseParameter(const TempoMap& tempo_map,
                        const std::shared_ptr<FragmentFeature>& fragment);
  void RemoveBaseParameter(const TempoMap& tempo_map,
                           const std::shared_ptr<FragmentFeature>& fragment);
  // Stores the addition reply's energy; the fragment must hold its addition reply.
  void AddAdditionParameter(const TempoMap& tempo_map,
                            const std::shared_ptr<FragmentFeature>& fragment);
  void RemoveAdditionParameter(const TempoMap& tempo_map,
                               const std::shared_ptr<FragmentFeature>& fragment);
  // Drops the entries of patterns that no longer exist (or changed identity), aligns the
  // per-note tables with the current notes and sizes every list to real_dur + 1 values. The
  // caller clears the size_changed flags that the layout carried.
  void ResetParams(const ResultStoreLayout& layout);
  void ClearServerPitchCurve(const PatternID& id);
  void SetNoteConsonant(const std::shared_ptr<SingPattern>& pattern);
  void SetRapCtrlInfo(const std::shared_ptr<SingPattern>& pattern);
  // The service's pitch as a pitch-curve value (-1 when there is none) or its power at
  // `index` ticks from the pattern start; -1 for other curves and outside the list.
  float GetValue(const PatternID& id, CurveType type, int index);

 private:
  using ConsonantTable = QHash<int64_t, int32_t>;
  using RapCtrlTable = QHash<int64_t, std::pair<float, float>>;

  std::mutex mutex_;
  QMap<int64_t, ConsonantTable> server_consonant_map_;
  QMap<int64_t, RapCtrlTable> server_rap_ctrl_map_;
  QMap<PatternID, QList<float>> server_pitch_map_;
  QMap<PatternID, QList<float>> server_power_map_;
};

}  // namespace cantiva
