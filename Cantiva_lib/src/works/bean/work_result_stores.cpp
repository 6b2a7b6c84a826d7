// The song-level operations on the synthesis result stores: each hands the stores the
// song's tempo map or layout, taken here on the thread that edits the song.
#include "works/bean/work.h"

namespace cantiva {

void Work::AddBaseParameter(const std::shared_ptr<FragmentFeature>& fragment) const {
  result_stores_.AddBaseParameter(tempo_map_, fragment);
}

void Work::RemoveBaseParameter(const std::shared_ptr<FragmentFeature>& fragment) const {
  result_stores_.RemoveBaseParameter(tempo_map_, fragment);
}

void Work::AddAdditionParameter(const std::shared_ptr<FragmentFeature>& fragment) const {
  result_stores_.AddAdditionParameter(tempo_map_, fragment);
}

void Work::RemoveAdditionParameter(const std::shared_ptr<FragmentFeature>& fragment) const {
  result_stores_.RemoveAdditionParameter(tempo_map_, fragment);
}

void Work::ResetParams() const {
  const ResultStoreLayout layout = ResultStoreLayout::Of(*this);
  result_stores_.ResetParams(layout);
  // Every pattern whose size changed has had its lists resized.
  for (const auto& pattern : GetAllSingPattern()) {
    if (pattern->size_changed()) pattern->set_size_changed(false);
  }
}

void Work::ClearServerPitchCurve(const PatternID& id) const {
  result_stores_.ClearServerPitchCurve(id);
}

void Work::SetNoteConsonant(const std::shared_ptr<SingPattern>& pattern) {
  result_stores_.SetNoteConsonant(pattern);
}

void Work::SetRapCtrlInfo(const std::shared_ptr<SingPattern>& pattern) {
  result_stores_.SetRapCtrlInfo(pattern);
}

float Work::GetValue(const PatternID& id, CurveType type, int index) const {
  return result_stores_.GetValue(id, type, index);
}

}  // namespace cantiva
